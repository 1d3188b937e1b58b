#pragma once
// Helpers shared by the test programs.
#include <filesystem>
#include <string>

namespace testsupport {

// The repository's assets folder, for scenario tests on the real content.
inline std::filesystem::path AssetDir() { return HOPRUN_DEFAULT_ASSET_DIR; }
// The built game binary, for tests that run it as a separate process.
inline std::filesystem::path GameBinary() { return std::filesystem::path(HOPRUN_BINARY_DIR) / "hoprun"; }

}  // namespace testsupport

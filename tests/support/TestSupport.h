#pragma once
// Helpers shared by the test programs.
#include <filesystem>
#include <string>

namespace testsupport {

// The repository's assets folder, for scenario tests on the real content.
std::filesystem::path AssetDir();
// The repository's tests/ folder (golden images and other checked-in inputs).
std::filesystem::path TestSourceDir();
// The build folder, where tests may leave pictures to look at.
std::filesystem::path BuildDir();
// The built game binary, for tests that run it as a separate process.
std::filesystem::path GameBinary();

}  // namespace testsupport

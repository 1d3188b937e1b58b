#pragma once
// `hoprun check-assets`: loads and validates every asset; prints one line per
// problem. Exit code 0 when all is well, 1 otherwise.
#include <filesystem>

namespace app {
int RunCheckAssets(const std::filesystem::path& assetDir);
}

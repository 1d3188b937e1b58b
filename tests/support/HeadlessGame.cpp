/*
 * Builds headless games for tests and gives each a data folder whose name joins a label, the
 * process id and a running number.
 */
#include "support/HeadlessGame.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "app/Options.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
std::atomic<int> g_folders{0};
}  // namespace

TempDataDir::TempDataDir(std::string_view label)
    : m_path(std::filesystem::temp_directory_path() /
             ("hoprun-" + std::string(label) + "-" + std::to_string(::getpid()) + "-" +
              std::to_string(g_folders++))) {
    // Process ids come round again, so a folder left by an earlier run may bear this name.
    Clear();
}

TempDataDir::~TempDataDir() {
    Clear();
}

void TempDataDir::Clear() const {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // matters in the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::unique_ptr<app::GameApp> MakeHeadlessGame(const std::filesystem::path& dataDir, std::uint64_t seed) {
    app::Options options;
    options.headless = true;
    options.headlessSound = true;  // tests check what the game plays
    options.dataDir = dataDir.string();
    options.assetDir = AssetDir().string();
    options.seed = seed;
    return std::make_unique<app::GameApp>(options, false);
}

}  // namespace testsupport

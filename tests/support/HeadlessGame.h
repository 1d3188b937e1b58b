#pragma once
// The whole game, headless, on the repository's assets: what the scenario
// fixtures start. Each test's game keeps its save in a data folder of its own
// that starts empty and is removed with the fixture.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/GameApp.h"

namespace testsupport {

// A data folder under the system's temporary folder, unique to this process
// and object ("hoprun-<label>-<pid>-<n>"). It is not created here: the game
// creates it. Removed (with what is in it) when the object goes.
class TempDataDir {
public:
    explicit TempDataDir(std::string_view label);
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Empties it: the next game starts with no save.
    void Clear() const;

private:
    std::filesystem::path m_path;
};

// A headless game (not yet Init-ed) on the repository's assets, keeping its
// data in `dataDir` and drawing from a random source seeded with `seed`.
std::unique_ptr<app::GameApp> MakeHeadlessGame(const std::filesystem::path& dataDir, std::uint64_t seed);

}  // namespace testsupport

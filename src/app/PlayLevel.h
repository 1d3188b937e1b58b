#pragma once
// `--play-level L`: start a round of level L straight from the command line
// (until the menus exist, the only way into a round in the window).
#include <optional>
#include <string>
#include <vector>

namespace app {

class GameApp;

struct PlayLevelOption {
    std::optional<int> level;
    std::string error;  // non-empty: refuse with exit code 2
};

// Takes "--play-level L" out of `args` (so the remaining options parse as
// usual); L must be a level index, 0 or more.
PlayLevelOption TakePlayLevelOption(std::vector<std::string>& args);

// After GameApp::Init: loads the game scene and starts loading level
// `level`; the round begins as soon as the level exists. False, with the
// reason on stderr, when the scene cannot be loaded or the level is not in
// its level table (exit code 2 for the latter, 1 otherwise, in `exitCode`).
bool StartPlayLevel(GameApp& game, int level, int& exitCode);

}  // namespace app

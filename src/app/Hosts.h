#pragma once
// The two ways a run is driven: a headless loop (tests, bot, CI) that steps
// frames back to back with exact frame times, and a windowed loop that pumps
// SDL events and paces frames to the target frame rate.
#include <optional>
#include <string>

#include "app/GameApp.h"

namespace app {

// Runs `frames` frames back to back, or, when unset, frames paced to the
// target frame rate until SIGINT/SIGTERM. Exit code.
int RunHeadless(GameApp& app, std::optional<long> frames);
// Runs until the window closes or `frames` frames have run; writes the last
// frame to `screenshot` when given. `uncapped`: no pacing to the target frame
// rate, and the frames per second are printed at the end. Exit code.
int RunWindowed(GameApp& app, std::optional<long> frames, const std::string& screenshot,
                bool uncapped = false);

// True when a display server is reachable or SDL was told which driver to use.
bool DisplayAvailable();

}  // namespace app

#pragma once
// What the command line asks the game to do.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/session/PanelID.h"
#include "services/AdManager.h"

namespace app {

struct Options {
    enum class Command { Play, Help, Version, CheckAssets };
    Command command = Command::Play;
    bool headless = false;
    // Frames to run before exiting; unset = until the window closes.
    std::optional<long> frames;
    std::optional<std::uint64_t> seed;
    std::string dataDir;     // empty: the default data folder
    std::string assetDir;    // empty: the built-in asset root
    std::string screenshot;  // write the last frame here, then exit
    bool uiSample = false;   // show the UI sample screen instead of a round
    bool autoplay = false;   // the autoplay bot plays the round
    // Headless: make the game's sound anyway, before the first frame (runs
    // that record what is played). A window always makes it, in the background.
    bool headlessSound = false;
    // A window draws as fast as it can instead of pacing to the target frame rate.
    bool uncapped = false;
    // --screen: open this screen (a PanelID name) instead of a round.
    std::string screen;
    // --window WxH: the window's size in points.
    int windowWidth = 1280, windowHeight = 720;
    // --ads: how the house-ad network behaves. ready, slow and failing also
    // count the remote switch as on (a development option: every path of
    // the ads can be seen without writing ads.cfg); off is no network and
    // the switch off. Unset: ads.cfg in the data folder decides, and the
    // network is ready.
    std::optional<services::AdManager::Behaviour> ads;
};

// The ad network's settings for these options, and what the remote switch
// counts as (nothing: ads.cfg decides).
services::AdManager::Settings AdSettings(const Options& options);
std::optional<bool> AdSwitchOverride(const Options& options);

struct ParseResult {
    Options options;
    std::string error;  // non-empty: refuse with exit code 2
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
// The screen --screen names, exactly as written in PanelID.
std::optional<game::PanelID> ScreenByName(std::string_view name);
// The names --screen accepts, comma-separated, in PanelID order.
std::string ScreenNames();

}  // namespace app

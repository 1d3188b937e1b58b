/*
 * Turns the command line's words into an Options value, or into one error message that ends the
 * parse at the first problem. ParseOptions walks the words once from left to right; the small
 * helpers above it check numbers, window sizes and ad modes, and the screen lookup checks names
 * against the PanelID members. Rules that involve two options wait until the walk is over. The ad
 * functions are a later step: they take finished Options and translate the ad mode for the ad
 * network and the remote switch.
 */
#include "app/Options.h"

#include <charconv>
#include <set>

#include "engine/assets/EnumMembers.h"
#include "game/session/PanelID.h"

namespace app {
namespace {

// Accepts the text only when the whole of it is one number in T's range. Empty text, a leading
// space or plus sign, and overflow all make from_chars report an error; "60fps" parses as 60 but
// stops before the end, so it is refused too. In that last case `out` has already been written, so
// callers parse into a local and copy it on success.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "1280x720": both sides whole numbers from 64 to 8192.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    // With "1280x" the second substr starts exactly at the end, which is allowed and gives an
    // empty string that ParseNumber refuses. "800x600x2" fails as well, because the split is at
    // the first x and leaves "600x2".
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    // The caller's sizes are written only after every test has passed, so a refused text leaves
    // the defaults alone.
    width = w;
    height = h;
    return true;
}

using AdBehaviour = services::AdManager::Behaviour;
struct AdChoice {
    std::string_view name;
    AdBehaviour behaviour;
};
// The names --ads accepts, matched exactly and in lower case. The usage text and the two --ads
// error messages spell out the same list by hand, so a new mode has to be added there too.
constexpr AdChoice kAdChoices[] = {
    {"ready", AdBehaviour::Ready},
    {"slow", AdBehaviour::Slow},
    {"failing", AdBehaviour::Failing},
    {"off", AdBehaviour::Off},
};

std::optional<AdBehaviour> AdBehaviourByName(std::string_view name) {
    for (const AdChoice& c : kAdChoices)
        if (c.name == name) return c.behaviour;
    return std::nullopt;
}

}  // namespace

services::AdManager::Settings AdSettings(const Options& options) {
    services::AdManager::Settings settings;
    // Without --ads the settings keep the defaults of their own type.
    if (options.ads) settings.behaviour = *options.ads;
    return settings;
}

// Three answers: nothing when --ads is absent, false for off, true for the other modes. So "--ads
// failing" still counts the switch as on, and the failed loads can be seen.
std::optional<bool> AdSwitchOverride(const Options& options) {
    if (!options.ads) return std::nullopt;
    return *options.ads != AdBehaviour::Off;
}

std::optional<game::PanelID> ScreenByName(std::string_view name) {
    for (const auto& m : engine::EnumMembersOf<game::PanelID>())
        if (m.name == name) return m.value;
    return std::nullopt;
}

std::string ScreenNames() {
    std::string names;
    for (const auto& m : engine::EnumMembersOf<game::PanelID>()) {
        if (!names.empty()) names += ", ";
        names += m.name;
    }
    return names;
}

std::string UsageText() {
    return "Usage: hoprun [command] [options]\n"
           "\n"
           "Commands:\n"
           "  (none)              start the game (in a window, or headless without a display)\n"
           "  check-assets        load and validate every asset; exit 1 on problems\n"
           "  sim [options]       play rounds headless with the autoplay bot (hoprun sim --help)\n"
           "\n"
           "Options:\n"
           "  --play-level L      start a round of level L (0 home, 1 beach, 2 space, 3 lair)\n"
           "  --screen NAME       open the screen NAME with the current save, start-up skipped\n"
           "                      (MainMenu, Shop, Settings, ...; an unknown name lists them all)\n"
           "  --window WxH        the window's size in points, e.g. 1280x720, 1024x768, 1560x720\n"
           "  --ui-sample         show the UI sample screen (title, button, slider, scroll list)\n"
           "  --autoplay          the autoplay bot plays the round (a demo; with --screenshot, a\n"
           "                      picture from the middle of a round)\n"
           "  --ads MODE          the house ads: ready, slow (long loads) or failing (no load\n"
           "                      ever succeeds), each with the ads switched on; off: no ads.\n"
           "                      Without it, ads.cfg in the data folder switches them\n"
           "  --headless          run without a window or sound device\n"
           "  --frames N          run N frames, then exit\n"
           "  --uncapped          in a window, draw frames as fast as possible (no frame-rate cap)\n"
           "                      and report the frames per second at exit\n"
           "  --seed S            seed the game's random source (replayable runs)\n"
           "  --data-dir DIR      keep the save and settings in DIR (also HOPRUN_DATA_DIR)\n"
           "  --assets DIR        read assets from DIR (also HOPRUN_ASSETS)\n"
           "  --screenshot FILE   with --frames: write the last frame to FILE (PNG)\n"
           "  --version           print the version and exit\n"
           "  --help              print this text and exit\n";
}

// On failure the result still carries the options read so far, so callers must look at `error`
// before using them.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    // Each option and the command count once; a second one is refused by
    // name (the first would otherwise be silently overridden).
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.starts_with("-") || a == "check-assets") {
            // Both spellings of help share one entry, so "-h --help" counts as a repeat. Words
            // taken as values never get here, since value() steps past them.
            const std::string name = a == "-h" ? "--help" : a;
            if (!seen.insert(name).second) return fail("'" + a + "' is given twice");
        }
        // An option's value is never another option: "--data-dir --headless"
        // is a missing folder, not a folder named "--headless".
        auto value = [&](std::string& out) -> bool {
            // Only a double dash marks the next word as an option. "--frames -5" therefore gets
            // its value, and the range test below refuses it with the fitting message.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            // Moves the outer loop's index, so the value is not read again as an option.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.command = Options::Command::Help;
        } else if (a == "--version") {
            o.command = Options::Command::Version;
        } else if (a == "check-assets") {
            // The command may come before or after the options.
            o.command = Options::Command::CheckAssets;
        } else if (a == "sim") {
            // Refuses the word wherever the loop meets it, even in first place; as a value, as in
            // "--data-dir sim", it passes.
            return fail("the command 'sim' must come first: hoprun sim [options]");
        } else if (a == "--ui-sample") {
            o.uiSample = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--uncapped") {
            o.uncapped = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return fail("--frames needs a whole number of frames (0 or more)");
            // Zero is stored as a given value, distinct from unset, which means no frame limit.
            o.frames = n;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a non-negative whole number");
            o.seed = s;
        } else if (a == "--data-dir") {
            // An empty argument counts as a value for value(), but an empty string in Options
            // means the default folder, so it is refused here.
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(o.assetDir) || o.assetDir.empty()) return fail("--assets needs a folder");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
        } else if (a == "--screen") {
            if (!value(o.screen) || o.screen.empty()) return fail("--screen needs a screen name (" + ScreenNames() + ")");
            // The name is checked now but kept as text; looking it up again later with
            // ScreenByName finds the same member.
            if (!ScreenByName(o.screen))
                return fail("--screen: no screen named '" + o.screen + "'; the screens are: " + ScreenNames());
        } else if (a == "--window") {
            if (!value(v) || !ParseWindowSize(v, o.windowWidth, o.windowHeight))
                return fail("--window needs a size WIDTHxHEIGHT in points, each from 64 to 8192 (e.g. 1280x720)");
        } else if (a == "--ads") {
            if (!value(v)) return fail("--ads needs a mode: ready, slow, failing or off");
            o.ads = AdBehaviourByName(v);
            if (!o.ads) return fail("--ads: no mode named '" + v + "'; the modes are ready, slow, failing and off");
        } else {
            // Stray words without a dash end here as well.
            return fail("unknown option '" + a + "'");
        }
    }
    // These pairs are tested after the loop because options may come in any order: "--screenshot
    // a.png --frames 10" is as good as the reverse.
    if (!o.screen.empty() && o.uiSample) return fail("--screen and --ui-sample each choose what to show; give one");
    if (!o.screenshot.empty() && !o.frames) return fail("--screenshot needs --frames N");
    if (!o.screenshot.empty() && o.headless)
        return fail("--screenshot needs a window (real or virtual); drop --headless");
    return result;
}

}  // namespace app

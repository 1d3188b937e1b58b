#include "app/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CheckAssets.h"
#include "app/GameApp.h"
#include "app/Hosts.h"
#include "app/Options.h"
#include "app/PlayLevel.h"
#include "app/SimCommand.h"
#include "engine/core/Log.h"
#include "engine/ui/SampleScreen.h"
#include "game/session/autoplay/AutoplayBot.h"

namespace app {

int RunFromCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "sim") return RunSimCommand({args.begin() + 1, args.end()});
    PlayLevelOption playLevel = TakePlayLevelOption(args);
    if (playLevel.error.empty() && std::find(args.begin(), args.end(), "--play-level") != args.end())
        playLevel.error = "'--play-level' is given twice";
    if (!playLevel.error.empty()) {
        std::fprintf(stderr, "hoprun: %s\nTry 'hoprun --help'.\n", playLevel.error.c_str());
        return 2;
    }
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hoprun: %s\nTry 'hoprun --help'.\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    switch (options.command) {
        case Options::Command::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case Options::Command::Version:
            std::printf("hoprun %s\n", HOPRUN_VERSION);
            return 0;
        case Options::Command::CheckAssets:
            return RunCheckAssets(ResolveAssetDir(options.assetDir));
        case Options::Command::Play:
            break;
    }

    bool windowed = !options.headless;
    if (windowed && !DisplayAvailable()) {
        if (!options.screenshot.empty()) {
            std::fputs("hoprun: --screenshot needs a display (try: xvfb-run -a build/hoprun ...)\n", stderr);
            return 2;
        }
        engine::Log::Info("No display found: running headless (use xvfb-run -a for a virtual window)");
        windowed = false;
    }
    GameApp game(options, windowed);
    if (!game.Init()) return 1;
    // Until the menus arrive the game opens straight into a round of the
    // chosen level (home unless --play-level says otherwise).
    if (options.uiSample) {
        if (!engine::ui::BuildSampleScreen(game.world())) return 1;
    } else {
        int exitCode = 0;
        if (!StartPlayLevel(game, playLevel.level.value_or(0), exitCode)) return exitCode;
        if (options.autoplay) game.world().CreateGameObject("Autoplay").AddComponent<game::AutoplayBot>();
    }
    return windowed ? RunWindowed(game, options.frames, options.screenshot, options.uncapped)
                    : RunHeadless(game, options.frames);
}

}  // namespace app

#include "app/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CheckAssets.h"
#include "app/GameApp.h"
#include "app/Hosts.h"
#include "app/Options.h"
#include "app/PlayLevel.h"
#include "app/SimCommand.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/SampleScreen.h"
#include "game/session/Session.h"
#include "game/session/autoplay/AutoplayBot.h"
#include "localisation/LocManager.h"
#include "localisation/LocService.h"
#include "ui/framework/PanelManager.h"

namespace app {
namespace {

// The number of levels in the game scene's level table, read from the scene
// file itself, so a level index can be refused before the data folder or the
// sound exists. Nothing when the scene cannot be read (the start then
// reports it as usual).
std::optional<int> SceneLevelCount(const std::filesystem::path& assetDir) {
    std::ifstream in(assetDir / "Scenes" / "Game.json");
    if (!in) return std::nullopt;
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false, true);
    if (!scene.is_object() || !scene.contains("roots") || !scene["roots"].is_array()) return std::nullopt;
    for (const auto& root : scene["roots"]) {
        if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) continue;
        for (const auto& c : root["components"])
            if (c.is_object() && c.value("type", "") == "GameLogic" && c.contains("levels") && c["levels"].is_array())
                return static_cast<int>(c["levels"].size());
    }
    return std::nullopt;
}

// Loads the game scene and opens `screen` as the first screen, with the save
// as it is: no round, no age gate. False (reason on stderr) when the scene
// or its string table is broken.
bool StartOnScreen(GameApp& game, game::PanelID screen) {
    engine::World& world = game.world();
    auto* assets = world.GetService<engine::Assets>();
    if (!assets || !assets->LoadScene("Game")) {
        std::fputs("hoprun: the game scene could not be loaded\n", stderr);
        return false;
    }
    if (const auto* loc = localisation::LocService::Of(world)) {
        if (const localisation::LocManager* manager = loc->manager.Get(); manager && !manager->fatalError().empty()) {
            std::fprintf(stderr, "hoprun: %s\n", manager->fatalError().c_str());
            return false;
        }
    }
    ui::PanelManager* panels = ui::PanelManager::Of(world);
    if (!panels) {
        std::fputs("hoprun: the game scene has no screens\n", stderr);
        return false;
    }
    panels->firstScreenOverride = screen;
    return true;
}

// Opens a round screen once the round is running under it (the level loads
// in the background first).
class ScreenOverRound : public engine::ComponentT<ScreenOverRound> {
    HOPRUN_COMPONENT("ScreenOverRound")
public:
    game::PanelID screen = game::PanelID::HUD;
    void Update() override {
        const game::Session* session = game::Session::Of(world());
        if (session == nullptr || session->character() == nullptr || ++m_frames < 20) return;
        if (ui::PanelManager* panels = ui::PanelManager::Of(world())) panels->Transition(screen);
        SetEnabled(false);
    }

private:
    int m_frames = 0;
};

bool IsRoundScreen(game::PanelID screen) {
    using game::PanelID;
    return screen == PanelID::HUD || screen == PanelID::Continue || screen == PanelID::EOR || screen == PanelID::Pause;
}

}  // namespace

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

    if (playLevel.level && !options.uiSample && options.screen.empty()) {
        const std::optional<int> count = SceneLevelCount(ResolveAssetDir(options.assetDir));
        if (count && *playLevel.level >= *count) {
            std::fprintf(stderr, "hoprun: --play-level %d is out of range: the game has %d levels (0 to %d)\n",
                         *playLevel.level, *count, *count - 1);
            return 2;
        }
    }
    if (playLevel.level && !options.screen.empty()) {
        std::fputs("hoprun: --screen and --play-level each choose what to show; give one\nTry 'hoprun --help'.\n", stderr);
        return 2;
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
    } else if (!options.screen.empty() && IsRoundScreen(*ScreenByName(options.screen))) {
        // The round's own screens are shown over a live round of the home level.
        int exitCode = 0;
        if (!StartPlayLevel(game, 0, exitCode)) return exitCode;
        if (ui::PanelManager* panels = ui::PanelManager::Of(game.world())) panels->firstScreenOverride = game::PanelID::HUD;
        game.world().CreateGameObject("ScreenOverRound").AddComponent<ScreenOverRound>().screen = *ScreenByName(options.screen);
    } else if (!options.screen.empty()) {
        if (!StartOnScreen(game, *ScreenByName(options.screen))) return 1;
    } else {
        int exitCode = 0;
        if (!StartPlayLevel(game, playLevel.level.value_or(0), exitCode)) return exitCode;
        // The round is the first thing shown: its heads-up display, not the
        // start-up's choice of age gate or main menu over it.
        if (ui::PanelManager* panels = ui::PanelManager::Of(game.world())) panels->firstScreenOverride = game::PanelID::HUD;
        if (options.autoplay) game.world().CreateGameObject("Autoplay").AddComponent<game::AutoplayBot>();
    }
    return windowed ? RunWindowed(game, options.frames, options.screenshot, options.uncapped)
                    : RunHeadless(game, options.frames);
}

}  // namespace app

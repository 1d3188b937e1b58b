#include "app/PlayLevel.h"

#include <algorithm>
#include <filesystem>
#include <charconv>
#include <cstdio>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/session/GameLogic.h"
#include "game/level/Round.h"
#include "game/progression/TutorialStages.h"
#include "game/session/Session.h"
#include "localisation/LocManager.h"
#include "localisation/LocService.h"
#include "game/session/KitManager.h"

namespace app {
namespace {

// Plays the part of the screens that start a round once the level exists
// (for a player past the forced tutorial, the loader leaves that to them);
// a tutorial player's round is started by the loader itself. Removes itself
// once a round runs.
class PlayLevelStarter : public engine::ComponentT<PlayLevelStarter> {
public:
    void Update() override {
        const game::Session* session = game::Session::Of(world());
        if (session == nullptr) return;
        if (session->character()) {
            world().Destroy(gameObject());
            return;
        }
        game::GameLogic* logic = session->gameLogic.Get();
        if (!logic) return;
        const game::Round* round = game::Round::Of(world());
        if (!logic->isLoading() && session->kitManager && round &&
            !game::IsInForcedTutorial(round->highestIngameFTUEAchieved)) {
            logic->StartGame();
            world().Destroy(gameObject());
        }
    }
};

}  // namespace

PlayLevelOption TakePlayLevelOption(std::vector<std::string>& args) {
    PlayLevelOption result;
    auto it = std::find(args.begin(), args.end(), "--play-level");
    if (it == args.end()) return result;
    if (it + 1 == args.end()) {
        result.error = "--play-level needs a level index (0 or more)";
        return result;
    }
    const std::string& text = *(it + 1);
    int level = -1;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (ec != std::errc() || ptr != text.data() + text.size() || level < 0) {
        result.error = "--play-level needs a level index (0 or more), not '" + text + "'";
        return result;
    }
    result.level = level;
    args.erase(it, it + 2);
    return result;
}

bool StartPlayLevel(GameApp& game, int level, int& exitCode) {
    engine::World& world = game.world();
    auto* assets = world.GetService<engine::Assets>();
    if (!assets || !assets->LoadScene("Game")) {
        std::fputs("hoprun: the game scene could not be loaded\n", stderr);
        exitCode = 1;
        return false;
    }
    // A broken string table is a fatal set-up error: the game does not run
    // with texts it cannot show.
    if (const auto* loc = localisation::LocService::Of(world)) {
        if (const localisation::LocManager* manager = loc->manager.Get(); manager && !manager->fatalError().empty()) {
            std::fprintf(stderr, "hoprun: %s\n", manager->fatalError().c_str());
            exitCode = 1;
            return false;
        }
    }
    const game::Session* session = game::Session::Of(world);
    game::GameLogic* logic = session ? session->gameLogic.Get() : nullptr;
    if (!logic) {
        std::fputs("hoprun: the game scene has no GameLogic\n", stderr);
        exitCode = 1;
        return false;
    }
    // Every level of the table must have its kit manager: a game that could
    // show a level it cannot build does not start, as with any broken asset.
    for (const std::string& name : logic->levels) {
        const std::filesystem::path file = game.assetDir() / "KitManagers" / (name + ".json");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            std::fprintf(stderr, "hoprun: KitManagers/%s: missing; every level needs its kit manager\n",
                         name.c_str());
            exitCode = 1;
            return false;
        }
    }
    const int count = static_cast<int>(logic->levels.size());
    if (level >= count) {
        std::fprintf(stderr, "hoprun: --play-level %d is out of range: the game has %d levels (0 to %d)\n",
                     level, count, count - 1);
        exitCode = 2;
        return false;
    }
    logic->currentLevelIndex = level;
    logic->BeginLoad();
    world.CreateGameObject("PlayLevelStarter").AddComponent<PlayLevelStarter>();
    return true;
}

}  // namespace app

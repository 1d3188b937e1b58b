// The player figure's look rebuild on the real assets (budget: median
// <= 1 ms): what a round start and every costume or weapon choice cost.
// GenerateSkin makes a new live skin, adds the mandatory skins, the worn
// costume and the equipped weapon's skin (found through its template),
// sets it on the skeleton, poses it and tints the shared materials.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/character/CharacterSkin.h"
#include "game/progression/CharacterSave.h"
#include "game/progression/SaveGame.h"

namespace {

struct Game {
    std::filesystem::path dataDir;
    std::unique_ptr<app::GameApp> app;
    game::CharacterSkin* skin = nullptr;

    Game() {
        engine::Log::SetConsoleEnabled(false);
        dataDir =
            std::filesystem::temp_directory_path() / ("hoprun-skin-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.assetDir = engine::Assets::DefaultRoot();
        app = std::make_unique<app::GameApp>(options, false);
        if (!app->Init()) return;
        auto* assets = app->world().GetService<engine::Assets>();
        auto figure = assets->LoadTemplate("Characters/CatFigure");
        if (!figure) return;
        engine::GameObject* object = assets->Instantiate(*figure);
        skin = object ? object->GetComponent<game::CharacterSkin>() : nullptr;
        for (int i = 0; i < 3; ++i) app->world().Tick(1 / 60.0f);  // started: save loaded, dressed
    }
    ~Game() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
};

void BM_GeneratePlayerSkin(benchmark::State& bench, bool fullCostume) {
    Game g;
    if (!g.skin) {
        bench.SkipWithError("the player figure did not start");
        return;
    }
    game::CharacterSave& save = g.app->world().GetService<game::SaveGame>()->record();
    if (fullCostume) {
        // One part of every category, a ranged weapon.
        save.activeSkins = {"Species/Shark_White", "Eyes/GirlyHappy", "Mouth/Shark_Sharp",
                            "Clothes/Cape",        "Hair/Mohawk",     "Accessories/PropellaHat"};
        save.equippedWeapon = "Projectile_PieLauncher";
    }
    int frames = 0;
    for (auto _ : bench) {
        g.skin->GenerateSkin();
        benchmark::DoNotOptimize(g.skin->currentSkin.get());
        // A frame now and then, so the second tint of each rebuild runs as
        // in the game (outside the timing).
        if (++frames % 64 == 0) {
            bench.PauseTiming();
            g.app->world().Tick(1 / 60.0f);
            bench.ResumeTiming();
        }
    }
}
BENCHMARK_CAPTURE(BM_GeneratePlayerSkin, StarterLook, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GeneratePlayerSkin, FullCostume, true)->Unit(benchmark::kMicrosecond);

}  // namespace

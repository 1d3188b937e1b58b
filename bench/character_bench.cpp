// Cost of the character in a round: the real character template hopping
// along a row of the level's static platforms, each frame one fixed step
// (hop or landing, the probe ray cast at every take-off, the visual's
// smoothing). Measured per frame of the whole headless game, so the figure
// includes the physics step and the drawing service's visibility pass.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/character/Character.h"
#include "game/level/Round.h"

namespace {

constexpr int kColumns = 400;
constexpr float kPlayHeight = 50.0f;

struct Round {
    std::filesystem::path dataDir;
    std::unique_ptr<app::GameApp> app;
    engine::Handle<game::Character> character;

    Round() {
        engine::Log::SetConsoleEnabled(false);
        dataDir =
            std::filesystem::temp_directory_path() / ("hoprun-character-bench-" + std::to_string(::getpid()));
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.seed = 1;
        app = std::make_unique<app::GameApp>(options, false);
        if (!app->Init()) return;
        engine::World& world = app->world();
        auto* assets = world.GetService<engine::Assets>();
        auto platform = assets->LoadTemplate("Kits/Platforms/Home/Static");
        for (int x = 0; x < kColumns; ++x)
            assets->Instantiate(*platform, engine::Vec3{static_cast<float>(x), kPlayHeight, 0});
        engine::GameObject& cam = world.CreateGameObject("Camera");
        cam.transform().SetPosition({0, kPlayHeight, -10});
        cam.AddComponent<engine::Camera>().orthographicSize = 2.8125f;
        auto templ = assets->LoadTemplate("Characters/Character");
        character =
            assets->Instantiate(*templ, engine::Vec3{0, kPlayHeight, 0})->GetComponent<game::Character>();
        character->QueuePlatformBind(false);
        for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    }
    ~Round() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
};

void BM_CharacterHoppingFrame(benchmark::State& state) {
    Round round;
    if (!round.character) {
        state.SkipWithError("the game did not start");
        return;
    }
    engine::World& world = round.app->world();
    game::Character& c = *round.character;
    engine::Transform& cam = world.FindByPath("Camera")->transform();
    for (auto _ : state) {
        if (!c.isHopping()) {
            // Back to the start of the row before it runs out.
            if (c.transform().position().x > kColumns - 3) c.transform().SetPosition({0, kPlayHeight, 0});
            c.TriggerHop();
        }
        cam.SetPosition({c.transform().position().x + 2.5f, kPlayHeight, -10});
        world.Tick(0.02f);
    }
    state.counters["distance"] = game::Round::Of(world)->stats.distance;
}
BENCHMARK(BM_CharacterHoppingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

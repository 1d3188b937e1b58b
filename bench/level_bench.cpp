// The home level's own costs in the real headless game: the first frame of
// a level build (the start kit and slots 1 to 8), one later frame of the
// build (one kit), and a frame of a round with all 50 kits live and no
// character (moving, blinking and vanishing platforms doing their work,
// physics, visibility). Budgets: no frame of the build over 4 ms; the whole
// round's logic and physics p99 0.5 ms (the simulator measures that one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/session/KitManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Level {
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("hoprun-level-bench-" + std::to_string(::getpid()));
    std::unique_ptr<app::GameApp> app;
    game::KitManager* manager = nullptr;

    Level() {
        engine::Log::SetConsoleEnabled(false);
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.seed = 1;
        app = std::make_unique<app::GameApp>(options, false);
        if (!app->Init()) return;
        auto& assets = *app->world().GetService<engine::Assets>();
        engine::GameObject* root = assets.Instantiate(assets.LoadTemplate("KitManagers/Home"));
        manager = root ? root->GetComponent<game::KitManager>() : nullptr;
        Frames(5);  // background set up, kit templates parsed
    }
    ~Level() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->world().Tick(kFrame);
    }
    // A finished build, then the old level freed.
    void Clear() {
        manager->ClearKits();
        Frames(1);
    }
};

void BM_LevelBuildFirstFrame(benchmark::State& state) {
    Level level;
    if (!level.manager) {
        state.SkipWithError("the game or its kit manager did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        level.Clear();
        state.ResumeTiming();
        level.manager->BuildLevel();  // 9 kits laid before it returns
        level.Frames(1);
    }
}
BENCHMARK(BM_LevelBuildFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelBuildLaterFrame(benchmark::State& state) {
    Level level;
    if (!level.manager) {
        state.SkipWithError("the game or its kit manager did not start");
        return;
    }
    int framesLeft = 0;
    for (auto _ : state) {
        if (framesLeft == 0) {
            state.PauseTiming();
            level.Clear();
            level.manager->BuildLevel();
            level.Frames(1);
            framesLeft = 40;
            state.ResumeTiming();
        }
        level.Frames(1);  // one more kit
        --framesLeft;
    }
}
BENCHMARK(BM_LevelBuildLaterFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithFiftyKitsLive(benchmark::State& state) {
    Level level;
    if (!level.manager) {
        state.SkipWithError("the game or its kit manager did not start");
        return;
    }
    level.manager->BuildLevel();
    level.Frames(60);
    for (auto _ : state) level.Frames(1);
}
BENCHMARK(BM_FrameWithFiftyKitsLive)->Unit(benchmark::kMicrosecond);

}  // namespace

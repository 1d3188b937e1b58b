// The game's screens, in the game scene of a headless game.
//
// BusiestScreenFrame: one frame of the interface's own work on the main menu
// with its currency bar (the screen with the most parts): the layout from
// scratch, three hit tests, the drawing list. Budget: 0.3 ms.
//
// TransitionFrame: whole frames (world.Tick) while the menu hands over to the
// shop and back, one switch every 24 frames, so every measured frame has a
// transition running (fades, slides, the currency bar left in place).
// "firstCycleWorstMs" is the slowest frame of the first switch there and
// back (each screen's pictures and texts made for the first time); "p99Ms"
// and "worstMs" are the 99th percentile and the slowest of the frames after
// it (on a shared machine the worst is mostly other programs). Budget: 1 ms
// per frame.
//
// BuildUiRoot: making the interface root (the string table, all 22 screens,
// the popups, the cover) from its cached template, through its first frame
// (every panel's start-up, the first screen chosen). The templates are read
// once by the start-up's asset check, before this. Budget: 20 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/UiSystem.h"
#include "ui/framework/PanelManager.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Game {
    std::filesystem::path data;
    std::unique_ptr<app::GameApp> app;
    bool ok = false;

    explicit Game(bool loadScene) {
        engine::Log::SetConsoleEnabled(false);
        data = std::filesystem::temp_directory_path() / ("hoprun-screens-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        app = std::make_unique<app::GameApp>(options, false);
        if (!app->Init()) return;
        app->world().GetService<engine::StorageService>()->store().SetInt("completedAgeGate", 1);
        if (loadScene && !app->world().GetService<engine::Assets>()->LoadScene("Game")) return;
        for (int i = 0; i < 30; ++i) app->world().Tick(1.0f / 60);
        ok = true;
    }
    ~Game() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    engine::World& world() { return app->world(); }
};

void BM_BusiestScreenFrame(benchmark::State& state) {
    Game g(true);
    ui::PanelManager* panels = g.ok ? ui::PanelManager::Of(g.world()) : nullptr;
    if (!panels || !panels->IsScreenEnabled(ui::PanelID::MainMenu)) {
        state.SkipWithError("the main menu is not up");
        return;
    }
    auto& ui = *g.world().GetService<engine::ui::UiSystem>();
    engine::ui::UiDrawList list;
    const engine::Vec2 points[] = {{640, 640}, {1184, 88}, {640, 360}};
    for (auto _ : state) {
        ui.UpdateLayout();
        for (const engine::Vec2& p : points) benchmark::DoNotOptimize(ui.RaycastTop(p));
        ui.BuildDrawList(list);
    }
    state.counters["graphics"] = static_cast<double>(ui.nodes().size());
}
BENCHMARK(BM_BusiestScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_TransitionFrame(benchmark::State& state) {
    Game g(true);
    ui::PanelManager* panels = g.ok ? ui::PanelManager::Of(g.world()) : nullptr;
    if (!panels) {
        state.SkipWithError("no screens");
        return;
    }
    int frame = 0;
    bool inShop = false;
    std::vector<double> frames;
    // The first switch there and back makes each screen's pictures and
    // texts for the first time; it is reported on its own.
    constexpr int kFirstCycle = 48;
    double firstCycleWorst = 0;
    // Growing the list while timing would put its copies into the frames.
    frames.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = Clock::now();
        if (frame++ % 24 == 0) {
            if (inShop) panels->NavigateBack();
            else panels->SwitchToScreen(ui::PanelID::MainMenu, ui::PanelID::Shop);
            inShop = !inShop;
        }
        g.world().Tick(1.0f / 60);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (frame <= kFirstCycle) firstCycleWorst = std::max(firstCycleWorst, ms);
        else frames.push_back(ms);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["firstCycleWorstMs"] = firstCycleWorst;
    if (!frames.empty()) {
        state.counters["p99Ms"] = frames[frames.size() * 99 / 100];
        state.counters["worstMs"] = frames.back();
    }
}
BENCHMARK(BM_TransitionFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildUiRoot(benchmark::State& state) {
    Game g(false);
    auto* assets = g.ok ? g.world().GetService<engine::Assets>() : nullptr;
    if (!assets) {
        state.SkipWithError("the game did not start");
        return;
    }
    auto tpl = assets->LoadTemplate("UI/Root");
    if (!tpl) {
        state.SkipWithError("UI/Root does not load");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* root = assets->Instantiate(tpl);
        g.world().Tick(1.0f / 60);
        state.PauseTiming();
        if (!root || !ui::PanelManager::Of(g.world())) {
            state.SkipWithError("no screen manager after the build");
            break;
        }
        g.world().Destroy(*root);
        g.world().Tick(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildUiRoot)->Unit(benchmark::kMillisecond);

}  // namespace

// Whole rounds of the home level played by the autoplay bot (one round per
// iteration), counting what the effects pool makes and loses during play.
// The pool builds every copy before the first round and only reuses them
// afterwards, so both counters must stay at 0:
//   effectCopiesCreated  effect copies built by any pool after the first
//                        round began
//   effectObjectsLost    pooled objects under the effects pool that are gone
//                        (destroyed or moved away) after the rounds
// coinsCollected shows the rounds did emit effects (each coin shows one).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/SimRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "services/FXMaster.h"
#include "services/FXService.h"

namespace {

struct Session {
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("hoprun-effects-bench-" + std::to_string(::getpid()));
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::SimRunner> runner;
    std::string error;

    Session() {
        engine::Log::SetConsoleEnabled(false);
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.seed = 5;
        game = std::make_unique<app::GameApp>(options, false);
        if (!game->Init()) {
            error = "the game did not start";
            return;
        }
        app::SimOptions sim;
        sim.seed = 5;
        sim.maxFrames = 60 * 60 * 3;
        runner = std::make_unique<app::SimRunner>(*game, sim);
        if (runner->Prepare(error) != app::SimRunner::Setup::Ok && error.empty()) error = "no round began";
    }
    ~Session() {
        if (runner) runner->Finish();
        runner.reset();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
};

void BM_RoundsCreateNoEffectObjects(benchmark::State& state) {
    Session session;
    if (!session.error.empty()) {
        state.SkipWithError(session.error.c_str());
        return;
    }
    const auto* pool = session.game->world().GetService<services::FXService>();
    services::FXMaster* fx = pool != nullptr ? pool->master.Get() : nullptr;
    if (fx == nullptr || !fx->built()) {
        state.SkipWithError("the game scene has no built effects pool");
        return;
    }
    const long copiesAtStart = fx->copiesCreated();
    const int pooledAtStart = fx->transform().childCount();
    long coins = 0;
    for (auto _ : state) coins += session.runner->PlayRound().coins;

    fx = pool->master.Get();
    const int pooledNow = fx != nullptr ? fx->transform().childCount() : 0;
    state.counters["effectCopiesCreated"] =
        static_cast<double>((fx != nullptr ? fx->copiesCreated() : copiesAtStart) - copiesAtStart);
    state.counters["effectObjectsLost"] = static_cast<double>(pooledAtStart - pooledNow);
    state.counters["pooledEffects"] = static_cast<double>(pooledAtStart);
    state.counters["coinsCollected"] = static_cast<double>(coins);
}
BENCHMARK(BM_RoundsCreateNoEffectObjects)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

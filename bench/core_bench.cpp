// Per-frame cost of the world's component dispatch.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Ticker : ComponentT<Ticker> {
    float age = 0;
    void Update() override { age += world().time().deltaTime(); }
};
struct Idle : ComponentT<Idle> {};  // no Update: must cost nothing after the first frame

}  // namespace

// One frame with 10,000 active updating components; reported per component.
static void BM_UpdateDispatch10k(benchmark::State& state) {
    World world;
    constexpr int kCount = 10000;
    for (int i = 0; i < kCount; ++i) world.CreateGameObject("T").AddComponent<Ticker>();
    world.Tick(1.0f / 60);
    for (auto _ : state) world.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(kCount) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch10k)->Unit(benchmark::kMicrosecond);

// The same frame when half the components have no Update at all.
static void BM_UpdateDispatchMixed(benchmark::State& state) {
    World world;
    for (int i = 0; i < 5000; ++i) {
        world.CreateGameObject("T").AddComponent<Ticker>();
        world.CreateGameObject("I").AddComponent<Idle>();
    }
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    for (auto _ : state) world.Tick(1.0f / 60);
}
BENCHMARK(BM_UpdateDispatchMixed)->Unit(benchmark::kMicrosecond);

// Audio start-up and per-play costs.
//
// Generating the whole catalogue happens once at start-up (budget 150 ms);
// Play of a one-shot happens on the main thread during play and must not
// allocate: the "allocs" counter reports heap allocations per Play.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SoundGenerator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Under the address sanitizer its own operator new stays in force (it is
// loaded first), so replacing only part of the pair would mismatch them.
#if defined(__SANITIZE_ADDRESS__)
#define HOPRUN_COUNT_ALLOCATIONS 0
#else
#define HOPRUN_COUNT_ALLOCATIONS 1
// The replacements pair malloc with free; once inlined, g++ cannot see that
// and warns of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace {

using namespace engine::audio;

const AudioCatalogue& Catalogue() {
    static const AudioCatalogue catalogue = [] {
        auto result = AudioCatalogue::Load(engine::Assets::DefaultRoot());
        if (!result.catalogue) {
            std::fprintf(stderr, "%s\n", result.error.c_str());
            std::abort();
        }
        return *result.catalogue;
    }();
    return catalogue;
}

void BM_ParseCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        auto result = AudioCatalogue::Load(engine::Assets::DefaultRoot());
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel("assets/Audio/items.json");
}
BENCHMARK(BM_ParseCatalogue)->Unit(benchmark::kMillisecond);

// The start-up cost: every variant of every item synthesised, on the worker
// threads given as the argument (0 = the default, one per core up to 8).
void BM_GenerateCatalogue(benchmark::State& state) {
    const AudioCatalogue& catalogue = Catalogue();
    for (auto _ : state) {
        auto clips = SoundGenerator::RenderAll(catalogue, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(clips);
    }
}
BENCHMARK(BM_GenerateCatalogue)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadCatalogueIntoSystem(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Random random{1};
    for (auto _ : state) {
        AudioSystem audio{random};
        benchmark::DoNotOptimize(audio.LoadCatalogue(engine::Assets::DefaultRoot()));
    }
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_LoadCatalogueIntoSystem)->Unit(benchmark::kMillisecond)->UseRealTime();

// A later start: the same catalogue read back from the sound cache.
void BM_LoadCatalogueFromCache(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Random random{1};
    const auto folder = std::filesystem::temp_directory_path() / "hoprun_bench_audio_cache";
    {
        AudioSystem warm{random};
        warm.SetCacheFolder(folder);
        warm.LoadCatalogue(engine::Assets::DefaultRoot());
    }
    for (auto _ : state) {
        AudioSystem audio{random};
        audio.SetCacheFolder(folder);
        benchmark::DoNotOptimize(audio.LoadCatalogue(engine::Assets::DefaultRoot()));
        if (!audio.LastLoadUsedCache()) state.SkipWithError("the cache was not used");
    }
    std::filesystem::remove_all(folder);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_LoadCatalogueFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlayOneShot(benchmark::State& state, AudioSystem& audio) {
    audio.LoadCatalogue(Catalogue());
    audio.Play("MUS_Gameplay_Lp");
    audio.Play("SFX_Player_Jump");  // opens the device, if any
    long allocations = 0;
    std::int64_t plays = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        audio.Play("SFX_Player_Jump");
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        if (++plays % 16 == 0) audio.Update(1.0f / 60.0f);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_PlayOneShot_NullBackend(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Random random{1};
    AudioSystem audio{random};
    PlayOneShot(state, audio);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_PlayOneShot_NullBackend);

void BM_PlayOneShot_SdlMixerDummyDevice(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleEnabled(false);
    engine::Random random{1};
    AudioSystem audio{random, std::make_unique<SdlMixerBackend>()};
    PlayOneShot(state, audio);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_PlayOneShot_SdlMixerDummyDevice);

}  // namespace

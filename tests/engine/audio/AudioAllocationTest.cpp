// Play of a one-shot runs on the main thread every frame something happens:
// it must not touch the heap. This program counts every allocation made
// through operator new to check that.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "AudioTestCatalogue.h"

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

using audiotest::AudioFixture;

TEST_F(AudioFixture, PlayingAndSteeringSoundsDoesNotAllocate) {
    if (!HOPRUN_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    {
        const long probe = g_allocations.load();
        std::string* volatile text = new std::string(64, 'x');
        delete text;
        ASSERT_GT(g_allocations.load(), probe) << "the allocation counter is not in effect";
    }
    audio.Play("Theme");
    const long before = g_allocations.load();
    for (int frame = 0; frame < 2000; ++frame) {
        audio.Play("Hop");
        audio.Play("Coin");
        if (frame % 7 == 0) audio.GetAudioItem("Coin")->SetLastChosenVariant(-1);
        if (frame % 50 == 0) audio.Stop("Hop");
        if (frame % 100 == 0) audio.SetCategoryVolume("SFX_Player", frame % 200 == 0 ? 0.0f : 1.0f);
        if (frame % 300 == 0)
            audio.TransitionToSnapshot(frame % 600 == 0 ? "MusicLowPass" : "Default", 0.01f);
        (void)audio.IsPlaying("Theme");
        audio.Update(1.0f / 60.0f);
    }
    audio.StopCategory("SFX_Pickups", 0.0f);
    audio.MuteSound(true);
    audio.SetGlobalVolume(0.5f);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GE(backend.StartCount("Hop"), 1);
}

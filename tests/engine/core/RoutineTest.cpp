// Routines and delayed calls against the game clock.
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Host : ComponentT<Host> {
    std::vector<std::string> log;
};

// Waits of 0.25 s and 0.15 s fall between multiples of this step, so float rounding cannot decide
// the frame in which they end.
constexpr float kFrame = 0.1f;

}  // namespace

TEST(Routine, ScaledWaitFreezesAtTimeScaleZeroRealtimeDoesNot) {
    World world;
    Host& host = world.CreateGameObject("Host").AddComponent<Host>();
    host.StartRoutine([](Host& h) -> Routine {
        h.log.push_back("scaled:start");
        co_await WaitForSeconds{0.25f};
        h.log.push_back("scaled:done");
    }(host));
    host.StartRoutine([](Host& h) -> Routine {
        co_await WaitForSecondsRealtime{0.25f};
        h.log.push_back("realtime:done");
    }(host));
    EXPECT_EQ(host.log, std::vector<std::string>{"scaled:start"});  // runs at once up to the first wait

    // Five frames now add 0.5 s of real time and no game time, enough for the realtime wait of
    // 0.25 s and nothing for the scaled one.
    world.time().SetTimeScale(0);
    for (int i = 0; i < 5; ++i) world.Tick(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"scaled:start", "realtime:done"}));

    world.time().SetTimeScale(1);
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_EQ(host.log.size(), 2u);  // 0.2 s of game time so far
    world.Tick(kFrame);
    EXPECT_EQ(host.log.back(), "scaled:done");
}

TEST(Routine, FrameWaitsConditionsChildrenAndEndOfFrame) {
    World world;
    Host& host = world.CreateGameObject("Host").AddComponent<Host>();
    bool gate = false;
    // Coroutine lambdas take what they use as parameters: a capture would
    // live in the lambda object, gone once StartRoutine's statement ends.
    auto inner = [](Host& h) -> Routine {
        h.log.push_back("inner:start");
        co_await NextFrame{};
        h.log.push_back("inner:end");
    };
    host.StartRoutine([](Host& h, bool& open, auto innerRoutine) -> Routine {
        co_await WaitFrames{2};
        h.log.push_back("after2frames");
        // The condition is read again as frames pass, through a reference to the test's own gate,
        // so a change made between ticks is seen.
        co_await WaitUntil{[&open] { return open; }};
        h.log.push_back("gate");
        // innerRoutine was passed by value, so the lambda lives in this coroutine's frame for as
        // long as the inner routine needs it.
        co_await innerRoutine(h);
        h.log.push_back("outer:resumed");
        co_await WaitForEndOfFrame{};
        h.log.push_back("endOfFrame");
    }(host, gate, inner));
    world.Tick(kFrame);
    EXPECT_TRUE(host.log.empty());
    world.Tick(kFrame);
    EXPECT_EQ(host.log, std::vector<std::string>{"after2frames"});
    // The gate is still shut here; the next tick finds it open and runs on through "gate" into the
    // inner routine, up to its first wait.
    world.Tick(kFrame);
    gate = true;
    world.Tick(kFrame);
    EXPECT_EQ(host.log.back(), "inner:start");
    // One tick ends the inner routine, resumes the outer one and, as the end of the frame belongs
    // to the same Tick, finishes that too.
    world.Tick(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"after2frames", "gate", "inner:start", "inner:end",
                                                  "outer:resumed", "endOfFrame"}));
}

TEST(Routine, StopsWhenOwnerIsDisabledOrDestroyed) {
    World world;
    GameObject& go = world.CreateGameObject("Host");
    Host& host = go.AddComponent<Host>();
    auto ticker = [](Host& h) -> Routine {
        for (;;) {
            h.log.push_back("tick");
            co_await NextFrame{};
        }
    };
    host.StartRoutine(ticker(host));
    world.Tick(kFrame);
    host.SetEnabled(false);
    world.Tick(kFrame);
    EXPECT_EQ(host.log.size(), 2u);
    host.SetEnabled(true);
    world.Tick(kFrame);
    EXPECT_EQ(host.log.size(), 2u);  // a stopped routine does not come back

    // A routine may destroy its own owner; it ends cleanly.
    host.StartRoutine([](Host& h) -> Routine {
        co_await NextFrame{};
        // Destroy does not cut the body short at once: it runs on to the next co_await and is not
        // resumed from there.
        h.world().Destroy(h.gameObject());
        co_await NextFrame{};
        h.log.push_back("never");
    }(host));
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    EXPECT_EQ(world.objectCount(), 0u);

    // Starting one on an inactive component is refused.
    GameObject& off = world.CreateGameObject("Off");
    Host& offHost = off.AddComponent<Host>();
    off.SetActive(false);
    // A start normally runs to the first wait, so an empty log shows that the body was never
    // entered, not even for its first "tick".
    offHost.StartRoutine(ticker(offHost));
    EXPECT_TRUE(offHost.log.empty());
}

TEST(Invoke, CallsRegisteredMethodsOnTheScaledClock) {
    World world;
    Host& host = world.CreateGameObject("Host").AddComponent<Host>();
    host.RegisterInvokable("Ping", [&] { host.log.push_back("ping"); });
    // Due at 0.15 s of game time: 0.1 s after the first tick is too early, the frozen tick adds
    // nothing, and the third tick reaches 0.2 s.
    host.Invoke("Ping", 0.15f);
    EXPECT_TRUE(host.IsInvoking("Ping"));
    world.Tick(kFrame);
    EXPECT_TRUE(host.log.empty());
    world.time().SetTimeScale(0);
    world.Tick(kFrame);
    EXPECT_TRUE(host.log.empty());
    world.time().SetTimeScale(1);
    world.Tick(kFrame);
    EXPECT_EQ(host.log.size(), 1u);
    EXPECT_FALSE(host.IsInvoking("Ping"));

    // Three frames make three calls on top of the first "ping", so 4 in all; the three frames
    // after CancelInvoke add none.
    host.InvokeRepeating("Ping", 0.1f, 0.1f);
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    host.CancelInvoke("Ping");
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    EXPECT_EQ(host.log.size(), 4u);
}

TEST(Time, FixedStepsFollowTheAccumulatorAndTimeScale) {
    World world;
    struct Stepper : ComponentT<Stepper> {
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++steps;
            seenDelta = world().time().deltaTime();
        }
    };
    Stepper& s = world.CreateGameObject("S").AddComponent<Stepper>();
    world.Tick(1.0f / 60);  // the first frame starts the component
    s.steps = 0;
    // 3000 frames of 1/60 s are 50 s, or 2500 steps of 0.02 s. A frame is shorter than a step, so
    // the remainder must carry over or the exact count fails.
    for (int i = 0; i < 3000; ++i) world.Tick(1.0f / 60);
    EXPECT_EQ(s.steps, 2500);
    EXPECT_FLOAT_EQ(s.seenDelta, 0.02f);

    world.time().SetTimeScale(0);
    s.steps = 0;
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60);
    EXPECT_EQ(s.steps, 0);

    // A long stall is capped rather than caught up in full.
    world.time().SetTimeScale(1);
    // At 0.02 s a step, 5 s would need 250 steps; steps is still 0 from the frozen stretch, so it
    // counts this frame alone.
    world.Tick(5.0f);
    EXPECT_LE(s.steps, world.time().maxFixedStepsPerFrame());
}

TEST(Invoke, ADestroyedTreeStopsItsCallsAndRoutinesOnlyItsOwn) {
    // Two trees with repeating calls and routines deep inside; freeing one
    // stops what its components were running, the other tree's go on.
    World world;
    int goneCalls = 0, keptCalls = 0, goneTicks = 0, keptTicks = 0;
    auto build = [&](const char* name, int& calls, int& ticks) -> GameObject& {
        GameObject& root = world.CreateGameObject(name);
        GameObject& mid = world.CreateGameObject("Mid", &root.transform());
        Host& deep = world.CreateGameObject("Deep", &mid.transform()).AddComponent<Host>();
        deep.RegisterInvokable("Ping", [&calls] { ++calls; });
        deep.InvokeRepeating("Ping", kFrame, kFrame);
        deep.StartRoutine([](int& n) -> Routine {
            for (;;) {
                ++n;
                co_await NextFrame{};
            }
        }(ticks));
        return root;
    };
    GameObject& gone = build("Gone", goneCalls, goneTicks);
    build("Kept", keptCalls, keptTicks);
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    world.Destroy(gone);
    world.Tick(kFrame);
    const int callsAtFree = goneCalls, ticksAtFree = goneTicks, keptCallsAtFree = keptCalls;
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    EXPECT_GT(callsAtFree, 0);
    EXPECT_EQ(goneCalls, callsAtFree);
    EXPECT_EQ(goneTicks, ticksAtFree);
    EXPECT_EQ(keptCalls, keptCallsAtFree + 3);
    // Each routine ran once at its start. The kept one then ran in 7 ticks, making 8, so goneTicks
    // must be 5: the destroyed tree's routine still ran in the tick that followed Destroy.
    EXPECT_EQ(keptTicks, goneTicks + 3);
}

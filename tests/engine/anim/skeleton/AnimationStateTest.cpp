// Track 0 of the animation state: setting, queueing after a delay, dropping
// the current entry, and the start / complete / end events.
#include "engine/anim/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/anim/skeleton/Skeleton.h"
#include "engine/core/Log.h"

namespace {

using engine::AnimationState;
using engine::TrackEntry;

// Steps an AnimationState by hand over the fixture's figure and checks which entry is current, how
// far it has played and which events it raised. Update moves time and hands over between entries,
// while Apply writes the current entry to a Skeleton, so pose checks call them in that order. The
// expected numbers rest on the fixture's lengths: Hop lasts 0.5 s, Blink and Wave 1 s each. Every
// test builds its own state, so no queue or listener carries over.
std::string CurrentName(const AnimationState& state) {
    auto entry = state.GetCurrent(0);
    return entry ? entry->animationName() : std::string("(empty)");
}

// Steps the state in frames of `dt` and records which animation is current
// after each frame.
std::vector<std::string> RunFrames(AnimationState& state, float dt, int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        state.Update(dt);
        out.push_back(CurrentName(state));
    }
    return out;
}

TEST(AnimationStateQueue, QueuedEntryStartsAfterItsDelayWithTheOverflowCarried) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    AnimationState state(data);
    state.SetAnimation(0, "Hop", false);  // 0.5 s
    auto idle = state.AddAnimation(0, "Wave", true, 0.3f);
    ASSERT_TRUE(idle);
    // The count covers waiting entries only: Hop is current and not included.
    EXPECT_EQ(state.QueuedCount(0), 1u);
    EXPECT_FLOAT_EQ(idle->delay(), 0.3f);
    // 0.125 s frames: Hop at 0.125 and 0.25, Wave from the frame reaching 0.3.
    const auto seen = RunFrames(state, 0.125f, 4);
    EXPECT_EQ(seen, (std::vector<std::string>{"Hop", "Hop", "Wave", "Wave"}));
    EXPECT_EQ(state.QueuedCount(0), 0u);
    // Took over at 0.375 - 0.3 = 0.075 s into Wave, now one frame further.
    EXPECT_NEAR(state.GetCurrent(0)->trackTime(), 0.075f + 0.125f, 1e-5f);
}

// A delay of zero or less is counted back from the previous entry's end and stored as a time from
// that entry's start, never below 0. Once through Hop, -0.2 gives 0.5 - 0.2 = 0.3, and -3 gives
// -2.5, which becomes 0. For a looping entry the end is that of the loop now playing: 0.7 s played
// in 0.5 s loops gives 1.0.
TEST(AnimationStateQueue, DelayUpToZeroMeansTheEndOfThePreviousEntry) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    struct Case {
        const char* name;
        bool previousLoops;
        float playedFirst;  // seconds of the previous entry played before queueing
        float delay;
        float expected;
    };
    const Case cases[] = {
        {"once, at its end", false, 0.0f, 0.0f, 0.5f},
        {"once, 0.2 s early", false, 0.0f, -0.2f, 0.3f},
        {"looping, next loop end", true, 0.7f, 0.0f, 1.0f},  // 0.5 s loops, 0.7 played
        {"longer negative than the animation", false, 0.0f, -3.0f, 0.0f},
        {"positive delay is taken as is", true, 0.7f, 2.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationState state(data);
        state.SetAnimation(0, "Hop", c.previousLoops);
        // Has to come before AddAnimation, because the delay is resolved at queueing time from how
        // far the previous entry has played.
        state.Update(c.playedFirst);
        auto queued = state.AddAnimation(0, "Wave", true, c.delay);
        ASSERT_TRUE(queued);
        EXPECT_NEAR(queued->delay(), c.expected, 1e-5f);
    }
}

TEST(AnimationStateQueue, ChainedEntriesMeasureEachDelayFromThePreviousEntrysStart) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    AnimationState state(data);
    state.SetAnimation(0, "Hop", false);
    state.AddAnimation(0, "Blink", false, 0.0f);  // at Hop's end, 0.5 s
    state.AddAnimation(0, "Wave", true, 0.0f);    // at Blink's end, 1 s later
    // One long frame crosses both hand-overs.
    state.Update(1.6f);
    EXPECT_EQ(CurrentName(state), "Wave");
    // 1.6 s less 0.5 s of Hop and 1 s of Blink leaves 0.1 s. The overflow has to pass through both
    // hand-overs within the one Update.
    EXPECT_NEAR(state.GetCurrent(0)->trackTime(), 0.1f, 1e-5f);
}

TEST(AnimationStateQueue, AddingToAnEmptyTrackStartsAtOnceAndWaitsOutTheDelay) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    AnimationState state(data);
    auto entry = state.AddAnimation(0, "Wave", false, 0.5f);
    ASSERT_TRUE(entry);
    // With nothing to wait behind, the entry becomes current at once instead of queued, and its
    // delay holds back its own time.
    EXPECT_EQ(state.GetCurrent(0), entry);
    engine::Skeleton skeleton(data);
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 90.0f);  // first frame held during the delay
    state.Update(0.5f);                                          // 0.25 s into the animation
    state.Apply(skeleton);
    // 0.75 s have passed in all, less the 0.5 s delay, leaving 0.25 s. Wave turns the arm by 90
    // degrees per second here, so 22.5 are added to its starting 90.
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 90.0f + 22.5f, 1e-4f);
}

TEST(AnimationStateQueue, SettingReplacesTheCurrentEntryAndDiscardsTheQueue) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    AnimationState state(data);
    state.SetAnimation(0, "Still", true);
    state.AddAnimation(0, "Hop", false, 0.1f);
    state.SetAnimation(0, "Wave", false);
    EXPECT_EQ(state.QueuedCount(0), 0u);
    // The two frames cover 0.4 s, well past Hop's 0.1 s delay, so a Hop left in the queue would
    // show up here.
    EXPECT_EQ(RunFrames(state, 0.2f, 2), (std::vector<std::string>{"Wave", "Wave"}));
}

TEST(AnimationStateQueue, ClearTrackDropsTheCurrentEntryAndTheQueueAndLeavesThePose) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    AnimationState state(data);
    engine::Skeleton skeleton(data);
    state.SetAnimation(0, "Wave", false);
    // The 0.8 s delay is longer than the 0.5 s played below, so Hop is still waiting when the
    // track is cleared.
    state.AddAnimation(0, "Hop", false, 0.8f);
    state.Update(0.5f);
    state.Apply(skeleton);
    state.ClearTrack(0);
    EXPECT_EQ(CurrentName(state), "(empty)");
    EXPECT_EQ(state.QueuedCount(0), 0u);
    state.Update(1.0f);  // the dropped queue never comes back
    EXPECT_EQ(CurrentName(state), "(empty)");
    // Apply reports false when no entry is current and must not touch the bones. The arm therefore
    // keeps the 45 degrees it gained from 0.5 s of Wave.
    EXPECT_FALSE(state.Apply(skeleton));
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 90.0f + 45.0f, 1e-4f);

    // The game's attack during a block: drop, then play at once, then idle.
    state.SetAnimation(0, "Still", false);
    state.AddAnimation(0, "Wave", true, 2.0f);
    state.Update(0.3f);
    state.ClearTrack(0);
    state.SetAnimation(0, "Hop", false);
    state.AddAnimation(0, "Wave", true, 0.5f);
    // The new entry starts from zero and inherits nothing of the 0.3 s that the cleared entry had
    // played.
    EXPECT_EQ(state.GetCurrent(0)->trackTime(), 0.0f);
    // The frames end at 0.25, 0.5 and 0.75 s. Wave is current after the second, so reaching the
    // delay exactly is enough for the hand-over.
    EXPECT_EQ(RunFrames(state, 0.25f, 3), (std::vector<std::string>{"Hop", "Wave", "Wave"}));

    state.ClearTracks();
    EXPECT_EQ(CurrentName(state), "(empty)");
}

TEST(AnimationStateQueue, UnknownNamesAndTracksAreLoggedAndChangeNothing) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    AnimationState state(data);
    state.SetAnimation(0, "Wave", true);
    // Capturing starts after the valid SetAnimation, so the warning found below comes from the
    // rejected calls.
    engine::LogCapture log;
    EXPECT_FALSE(state.SetAnimation(0, "Dance", true));
    EXPECT_FALSE(state.AddAnimation(0, "Dance", true, 0));
    EXPECT_FALSE(state.SetAnimation(-1, "Wave", true));
    EXPECT_FALSE(state.SetAnimation(1000, "Wave", true));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Dance"));
    EXPECT_EQ(CurrentName(state), "Wave");
    EXPECT_EQ(state.QueuedCount(0), 0u);
    // The rejected track numbers must not create tracks either; track 0 remains the only one.
    EXPECT_EQ(state.trackCount(), 1);
}

TEST(AnimationStateEvents, StartCompleteAndEndArriveInOrder) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    AnimationState state(data);
    std::vector<std::string> events;
    state.onStart = [&](const TrackEntry& e) { events.push_back("start " + e.animationName()); };
    state.onComplete = [&](const TrackEntry& e) { events.push_back("complete " + e.animationName()); };
    state.onEnd = [&](const TrackEntry& e) { events.push_back("end " + e.animationName()); };

    state.SetAnimation(0, "Hop", false);
    state.AddAnimation(0, "Wave", true, 0.0f);
    for (int i = 0; i < 8; ++i) state.Update(0.2f);  // 1.6 s: Hop ends at 0.5, Wave loops at 1.5
    state.ClearTrack(0);
    // At a hand-over the old entry completes and ends before the new one starts. Wave has played
    // 1.6 - 0.5 = 1.1 s, one full loop, hence a single complete; its end comes from ClearTrack,
    // not from time running out.
    EXPECT_EQ(events, (std::vector<std::string>{"start Hop", "complete Hop", "end Hop", "start Wave",
                                                "complete Wave", "end Wave"}));

    // A non-looping entry left alone completes once and holds.
    events.clear();
    state.SetAnimation(0, "Hop", false);
    for (int i = 0; i < 10; ++i) state.Update(0.2f);
    // The 2 s played are four times Hop's length, yet it completes once. No end arrives, because
    // nothing replaced or cleared the entry.
    EXPECT_EQ(events, (std::vector<std::string>{"start Hop", "complete Hop"}));
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
}

TEST(AnimationStateEvents, AListenerMayChangeTheStateItIsCalledFrom) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    AnimationState state(data);
    std::vector<std::string> events;
    state.onStart = [&](const TrackEntry& e) { events.push_back("start " + e.animationName()); };
    state.onComplete = [&](const TrackEntry& e) {
        events.push_back("complete " + e.animationName());
        // The name check keeps this to Hop, so a later completion of Wave would not set Wave again
        // from inside its own event.
        if (e.animationName() == "Hop") state.SetAnimation(0, "Wave", true);
    };
    state.SetAnimation(0, "Hop", false);
    state.Update(0.6f);
    EXPECT_EQ(CurrentName(state), "Wave");
    // No end event appears because onEnd is not assigned in this test. Wave's start is raised by
    // the SetAnimation call inside the listener, so it follows Hop's complete.
    EXPECT_EQ(events, (std::vector<std::string>{"start Hop", "complete Hop", "start Wave"}));
}

TEST(AnimationStateEvents, TimeScalesMultiply) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    AnimationState state(data);
    state.timeScale = 2;
    auto entry = state.SetAnimation(0, "Wave", true);
    entry->timeScale = 0.5f;
    state.Update(0.3f);
    // 0.3 s times the state's scale of 2 times the entry's 0.5 is 0.3 s again.
    EXPECT_NEAR(entry->trackTime(), 0.3f, 1e-6f);
    state.Update(-1.0f);  // ignored
    EXPECT_NEAR(entry->trackTime(), 0.3f, 1e-6f);
}

}  // namespace

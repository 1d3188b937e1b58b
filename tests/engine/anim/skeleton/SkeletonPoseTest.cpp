// Posing a skeleton: bone hierarchy in skeleton space, keyframe sampling,
// looping and holding, slot attachment and colour keys, and what happens to
// keyed slots when another animation takes over.
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/anim/skeleton/AnimationState.h"
#include "engine/anim/skeleton/Skeleton.h"

namespace {

using engine::AnimationState;
using engine::Skeleton;
using engine::Vec2;

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(SkeletonPose, ChildBonesFollowTheirParentsPose) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Setup: body at (0, 1); arm 0.5 along body's x, turned 90 degrees.
    const auto& arm = skeleton.FindBone("arm")->world;
    ExpectNear(arm.translation(), {0.5f, 1.0f});
    ExpectNear(arm.Apply({1, 0}), {0.5f, 2.0f});  // the arm's x axis points up

    // Turning and shrinking the body carries the arm with it.
    skeleton.FindBone("body")->rotation = 90;
    skeleton.FindBone("body")->scaleX = 2;
    skeleton.UpdateWorldTransform();
    ExpectNear(arm.translation(), {0.0f, 2.0f});
    // The arm's x axis now points left, along the body's unscaled y.
    ExpectNear(arm.ApplyVector({1, 0}), {-1.0f, 0.0f});
}

TEST(SkeletonPose, KeysInterpolateLinearlyLoopWrapsAndOnceHoldsTheLastFrame) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    struct Case {
        bool loop;
        float time;
        float bodyY, scaleX;
    };
    // Hop: body y +0 -> +1 and scale x 1 -> 2 over 0.5 s (setup y is 1).
    const Case cases[] = {
        {false, 0.0f, 1.0f, 1.0f},    {false, 0.25f, 1.5f, 1.5f}, {false, 0.5f, 2.0f, 2.0f},
        {false, 3.0f, 2.0f, 2.0f},    {true, 0.6f, 1.2f, 1.2f},   {true, 1.0f, 1.0f, 1.0f},
        {true, 0.125f, 1.25f, 1.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " at " << c.time);
        Skeleton skeleton(data);
        AnimationState state(data);
        state.SetAnimation(0, "Hop", c.loop);
        state.Update(c.time);
        ASSERT_TRUE(state.Apply(skeleton));
        EXPECT_NEAR(skeleton.FindBone("body")->y, c.bodyY, 1e-5f);
        EXPECT_NEAR(skeleton.FindBone("body")->scaleX, c.scaleX, 1e-5f);
        EXPECT_NEAR(skeleton.FindBone("body")->scaleY, 1.0f - (c.scaleX - 1.0f) * 0.5f, 1e-5f);
    }
}

TEST(SkeletonPose, BonesNotKeyedByTheNewAnimationReturnToTheSetupPose) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "Wave", false);
    state.Update(1.0f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 180.0f);
    state.SetAnimation(0, "Hop", false);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 90.0f);
}

TEST(SkeletonPose, SlotKeysSwitchAttachmentsAndColoursAndUndoWhenAnotherAnimationTakesOver) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.SetSkin("Eyes/Round");
    AnimationState state(data);
    const int eyes = data->FindSlotIndex("eyes");
    auto shown = [&] {
        const auto* a = skeleton.GetSlotAttachment(eyes);
        return a ? a->name : std::string("(none)");
    };
    // Blink: setup "eyes" until 0.25, "eyes_closed" until 0.5, then "eyes";
    // colour white -> black over 1 s.
    state.SetAnimation(0, "Blink", false);
    state.Update(0.1f);
    state.Apply(skeleton);
    EXPECT_EQ(shown(), "eyes");
    state.Update(0.2f);
    state.Apply(skeleton);
    EXPECT_EQ(shown(), "eyes_closed");
    EXPECT_NEAR(skeleton.slots()[static_cast<size_t>(eyes)].color.r, 0.7f, 1e-5f);
    // Cut short while closed: the next animation does not key the eyes, so
    // they go back to their setup attachment and colour.
    state.SetAnimation(0, "Wave", true);
    state.Apply(skeleton);
    EXPECT_EQ(shown(), "eyes");
    EXPECT_EQ(skeleton.slots()[static_cast<size_t>(eyes)].color, engine::Color::White());

    // A null key hides the slot.
    skeleton.SetSkin("Hand/Stick");
    skeleton.SetAttachment("hand", "item");
    EXPECT_NE(skeleton.GetSlotAttachment(data->FindSlotIndex("hand")), nullptr);
    state.SetAnimation(0, "Hide", false);
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.GetSlotAttachment(data->FindSlotIndex("hand")), nullptr);
}

}  // namespace

// The figure's animations on track 0: what plays, what follows and when,
// and animating only while on screen for figures other than the player's.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SkinFixture.h"
#include "engine/anim/skeleton/AnimationState.h"
#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "game/character/CharacterSkin.h"

namespace skintest {
namespace {

constexpr float kFrame = 0.02f;

std::string Playing(const Figure& figure) {
    auto entry = figure.animation->state()->GetCurrent(0);
    // An empty track has no current entry, so it yields a readable name instead of a null access.
    return entry ? entry->animationName() : std::string("(nothing)");
}

TEST_F(SkinFixture, EachAnimationPlaysOnceThenHandsOverAtItsTime) {
    struct Case {
        const char* what;
        std::function<void(game::CharacterSkin&)> play;
        const char* first;
        float switchAt;  // seconds; < 0: never
        const char* then;
        bool thenLoops;
    };
    // The hand-over time follows the animation that really plays: the custom attack uses "Hop" and
    // so switches at 0.5 s like the jump, not at the 0.4 s of "Attack". Death loops when it
    // follows the giant's "Hurt", but not when PlayDeathAnim starts it.
    const Case cases[] = {
        {"jump", [](game::CharacterSkin& s) { s.PlayJumpAnim(); }, "Hop", 0.5f, "Idle", true},
        // The block lasts as long as asked, not as long as its animation.
        {"block", [](game::CharacterSkin& s) { s.PlayBlockAnim(1.0f); }, "Block", 1.0f, "Idle", true},
        {"attack", [](game::CharacterSkin& s) { s.PlayAttackAnim(); }, "Attack", 0.4f, "Idle", true},
        {"custom attack", [](game::CharacterSkin& s) { s.PlayAttackAnim("Hop", false); }, "Hop", 0.5f, "Idle",
         true},
        {"giant shrinks", [](game::CharacterSkin& s) { s.ShrinkTumoHuge(); }, "Hurt", 0.3f, "Death", true},
        {"death", [](game::CharacterSkin& s) { s.PlayDeathAnim(); }, "Death", -1, "Death", false},
        {"run", [](game::CharacterSkin& s) { s.PlayRunAnim(); }, "Run", -1, "Run", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new figure for each case, switched off at the end of the pass, so every case starts
        // from "Idle" with an empty history.
        Figure figure = MakeFigure({.isPlayer = false});
        Frames(2);
        // A non-player figure animates only while it is on screen. Out of view its track time
        // would stand still and the switch would never come.
        ASSERT_TRUE(figure.renderer->isVisible());
        ASSERT_TRUE(figure.animation->enabled());
        EXPECT_EQ(Playing(figure), "Idle");  // what a figure starts with

        c.play(*figure.skin);
        EXPECT_EQ(Playing(figure), c.first);
        const float until = c.switchAt < 0 ? 2.0f : c.switchAt;
        // Stops two frames before the switch, then goes two frames past it. For the jump, 0.5 /
        // 0.02 + 0.5 is cut to 25, so 23 frames (0.46 s) must still show "Hop" and 27 (0.54 s)
        // must show "Idle". The added 0.5 keeps a quotient such as 14.999 from losing a frame.
        // Animations that never switch are checked around 2 s.
        Frames(static_cast<int>(until / kFrame + 0.5f) - 2, kFrame);
        EXPECT_EQ(Playing(figure), c.first) << "too early";
        Frames(4, kFrame);
        EXPECT_EQ(Playing(figure), c.then) << "after " << until << " s";
        EXPECT_EQ(figure.animation->state()->GetCurrent(0)->loop(), c.thenLoops);
        figure.object->SetActive(false);
    }
}

TEST_F(SkinFixture, AnAttackDuringABlockCutsItShortAndReturnsToIdle) {
    Figure figure = MakeFigure({.isPlayer = true});
    Frames(2);
    figure.skin->PlayBlockAnim(1.0f);
    Frames(10, kFrame);  // 0.2 s into the block
    figure.skin->PlayAttackAnim("", true);
    auto attack = figure.animation->state()->GetCurrent(0);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->animationName(), "Attack");
    EXPECT_FLOAT_EQ(attack->trackTime(), 0.0f);                // at once, from its first frame
    // Exactly one entry: anything the block had lined up must be gone, or it would play after the
    // attack as well.
    EXPECT_EQ(figure.animation->state()->QueuedCount(0), 1u);  // idle, after the attack
    // In total 22 frames, 0.44 s, follow the start of the attack. The block began 0.2 s earlier,
    // so only 0.64 s of its 1 s have passed when "Idle" is expected, and the block's own end
    // cannot be the cause.
    Frames(18, kFrame);                                        // 0.36 s
    EXPECT_EQ(Playing(figure), "Attack");
    Frames(4, kFrame);  // past the attack's 0.4 s, long before the block's 1 s
    EXPECT_EQ(Playing(figure), "Idle");
    EXPECT_TRUE(figure.animation->state()->GetCurrent(0)->loop());
}

TEST_F(SkinFixture, OtherFiguresAnimateOnlyWhileSeenPlayerFiguresAlways) {
    // Two figures at the same place out of view, which differ only in isPlayer, so any difference
    // in animating comes from that flag.
    Figure far = MakeFigure({.isPlayer = false, .position = {60, 0, 0}});
    Figure farPlayer = MakeFigure({.isPlayer = true, .position = {60, 0, 0}});
    Frames(3);
    EXPECT_FALSE(far.animation->enabled());
    EXPECT_TRUE(farPlayer.animation->enabled());
    // The enabled flag alone would not show that time advances, so the track time is checked too.
    EXPECT_GT(farPlayer.animation->state()->GetCurrent(0)->trackTime(), 0.0f);

    far.object->transform().SetPosition({0, 0, 0});
    // The figure needs to be seen before its animation is switched back on, so some frames pass
    // between the move and the checks.
    Frames(3);
    EXPECT_TRUE(far.animation->enabled());
    EXPECT_GT(far.animation->state()->GetCurrent(0)->trackTime(), 0.0f);
    // Moving out of view again shows that the switch works in both directions and is not made just
    // once at the start.
    far.object->transform().SetPosition({60, 0, 0});
    Frames(2);
    EXPECT_FALSE(far.animation->enabled());
}

}  // namespace
}  // namespace skintest

// Platforms on their own, in a small world: blinking on a pattern,
// crumbling and exploding after a landing, moving along a curve with sound
// cues, switching off out of view, and coming back after a continue.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelTestWorld.h"

namespace {

using game::PlatformVanisher;
using game::VanishType;
using leveltest::LevelTestWorld;

// Surface height used for the platforms: a character dropped from kTop + 0.5 comes to rest with
// its own y at kTop, so the two can be compared directly.
constexpr float kTop = 50.0f;

// --- reappearing ---------------------------------------------------------------------

TEST(PlatformBlink, HalfSolidPatternIsSolidHalfOfEverySecondAndCuesOncePerChange) {
    LevelTestWorld t;
    engine::GameObject& go = t.Platform("Blink", {1, kTop}, "platform_blink");
    auto& blink = t.Vanisher(go, [](PlatformVanisher& v) {
        v.vanishType = VanishType::Reappearing;
        // Four steps of 0.25 s make a loop of exactly one second, solid in steps 0 and 1. The
        // fraction of the clock's second is therefore the phase in the pattern: 0.3 falls in step
        // 1 (solid), 0.6 in step 2 (gone).
        v.colliderActiveSequence = {true, true, false, false};
        v.timePerSequence = 0.25f;
    });
    auto* collider = go.GetComponent<engine::BoxCollider2D>();
    t.Frames(2);  // on screen from the first visibility pass: stays switched on
    ASSERT_TRUE(blink.enabled());

    // Three whole seconds from just after a second boundary: the collider
    // follows the pattern step the clock is in, every frame.
    t.Seconds(static_cast<float>(std::ceil(t.Clock()) - t.Clock()) + 0.001f);
    // Drops the cues played while waiting for the second boundary; the exact counts below depend
    // on starting from zero here.
    t.backend.ClearCalls();
    int solidFrames = 0, frames = 0, mismatches = 0;
    // The window opens just after a boundary N, so N's own reappearance is left out, and closes
    // just after N + 3, so that one is let in. Disappearances fall at N + 0.5, 1.5 and 2.5,
    // reappearances at N + 1, 2 and 3: three of each.
    const double until = t.Clock() + 3.0;
    while (t.Clock() < until) {
        t.Frames(1);
        const double phase = t.Clock() - std::floor(t.Clock());
        const bool expectSolid = phase < 0.5;
        // Frames within one frame of a boundary may fall either side.
        const bool nearEdge = std::fabs(phase - 0.5) < 0.02 || phase < 0.02 || phase > 0.98;
        if (!nearEdge && collider->enabled() != expectSolid) ++mismatches;
        solidFrames += collider->enabled() ? 1 : 0;
        ++frames;
    }
    EXPECT_EQ(mismatches, 0);
    // A share of frames rather than a fixed number, so it does not depend on how many frames fit
    // into three seconds. The edge frames skipped in the mismatch check are counted here, hence
    // the tolerance.
    EXPECT_NEAR(static_cast<double>(solidFrames) / frames, 0.5, 0.05);
    EXPECT_EQ(t.PlayCount("SFX_Block_Vanish_Disappear"), 3);
    EXPECT_EQ(t.PlayCount("SFX_Block_Vanish_Reappear"), 3);
}

TEST(PlatformBlink, CharacterStandingOnItFallsTheFrameItTurnsOff) {
    LevelTestWorld t;
    engine::GameObject& go = t.Platform("Blink", {1, kTop}, "platform_blink");
    auto& blink = t.Vanisher(go, [](PlatformVanisher& v) {
        v.vanishType = VanishType::Reappearing;
        v.colliderActiveSequence = {true, true, false, false};
        v.timePerSequence = 0.25f;
    });
    t.Platform("Start", {0, kTop});
    game::Character& character = t.Character({0, kTop + 0.5f});
    t.Frames(3);

    // Hop over at the start of a solid stretch (half a second; a hop takes a third).
    auto* collider = go.GetComponent<engine::BoxCollider2D>();
    while (collider->enabled()) t.Frames(1);
    while (!collider->enabled()) t.Frames(1);
    // The two waits above go through the rest of any current solid stretch and then the gap, so
    // the hop starts on the first solid frame. Starting anywhere in a stretch could leave too
    // little of it: 0.5 s less a hop of about 0.33 s leaves some 0.17 s to stand.
    character.TriggerHop();
    while (character.isHopping()) t.Frames(1);
    // The fall checked below means something only if the character really stands on this platform,
    // so a missed landing ends the test here.
    ASSERT_EQ(character.VanishingPlatform(), &blink);

    // Then watch the first frame it is gone.
    while (collider->enabled()) {
        // The loop condition has just seen the collider on in this same frame, so standing is
        // checked against the current state and not the one before.
        EXPECT_FALSE(character.isFalling());
        t.Frames(1);
    }
    // The loop ends without another tick once the collider is off, so this looks at the very frame
    // of the change. A fall that began one frame later would fail here.
    EXPECT_TRUE(character.isFalling());
}

TEST(PlatformBlink, ABlownAwayBlinkingPlatformStaysGoneUntilTheContinue) {
    LevelTestWorld t;
    engine::GameObject& go = t.Platform("Blink", {1, kTop}, "platform_blink");
    t.Vanisher(go, [](PlatformVanisher& v) {
        v.vanishType = VanishType::Reappearing;
        // Two steps of 0.25 s give a loop of 0.5 s. Left alone, the platform would come back about
        // twice in the second that is watched below.
        v.colliderActiveSequence = {true, false};
        v.timePerSequence = 0.25f;
    });
    t.Frames(2);
    auto* element = go.GetComponent<game::PlatformElement>();
    // Hidden directly, without a bomb. The pattern must not turn the collider back on while the
    // element is hidden, although its clock runs on.
    element->Hide();
    t.backend.ClearCalls();
    t.Seconds(1.0f);  // two whole pattern loops
    EXPECT_FALSE(go.GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_EQ(t.PlayCount("SFX_Block_Vanish_Reappear"), 0);
    // The element's own Reset is enough to let the pattern act again; PlatformVanisher::ResetAll
    // is not called in this test.
    element->Reset();
    t.Seconds(1.0f);
    // Only some reappearance is required, not a number, because the reset comes at no particular
    // phase of the pattern.
    EXPECT_GT(t.PlayCount("SFX_Block_Vanish_Reappear"), 0) << "blinking again after the continue";
}

// --- crumbling -----------------------------------------------------------------------

TEST(PlatformCrumble, HopOntoItThenItDropsTheCharacter) {
    LevelTestWorld t;
    t.Platform("Start", {0, kTop});
    engine::GameObject& go = t.Platform("Crumble", {1, kTop}, "platform_crumble");
    auto& crumble = t.Vanisher(go, [](PlatformVanisher& v) {
        v.vanishType = VanishType::Crumbles;
        v.timeToVanish = 0.5f;
    });
    game::Character& character = t.Character({0, kTop + 0.5f});
    t.Frames(3);
    // Started half a unit up, the character has to be down on Start before it hops; a hop out of
    // the air would test something else.
    ASSERT_NEAR(character.transform().position().y, kTop, 0.02f);

    character.TriggerHop();
    while (character.isHopping()) t.Frames(1);
    // Read on the first frame the hop is over, so it can be off from the actual landing by a
    // frame. The two-frame tolerance on the countdown below allows for that.
    const double landed = t.Clock();
    EXPECT_EQ(character.VanishingPlatform(), &crumble);
    EXPECT_TRUE(crumble.markedForVanish);
    EXPECT_EQ(t.PlayCount("SFX_Block_Crumble_Land"), 1);

    auto* collider = go.GetComponent<engine::BoxCollider2D>();
    // The limit of two seconds keeps a platform that never vanishes from hanging the test: the
    // loop then ends and the 0.5 s check fails instead.
    while (collider->enabled() && t.Clock() < landed + 2) {
        EXPECT_FALSE(character.isFalling()) << "still solid, the character stands";
        t.Frames(1);
    }
    EXPECT_NEAR(t.Clock() - landed, 0.5, 2 * leveltest::kFrame);
    // A crumbled platform's vanisher switches itself off when it is done, so later landings or
    // frames find nothing left to run until a reset enables it again.
    EXPECT_FALSE(crumble.enabled());
    EXPECT_TRUE(character.isFalling());

    t.Seconds(3);  // ten units down to the death line
    EXPECT_TRUE(character.IsDead());
    EXPECT_LT(character.transform().position().y, game::Character::kDeathHeight);
}

TEST(PlatformCrumble, LandingAgainRestartsTheCountdown) {
    LevelTestWorld t;
    engine::GameObject& go = t.Platform("Crumble", {1, kTop}, "platform_crumble");
    auto& crumble = t.Vanisher(go, [](PlatformVanisher& v) {
        v.vanishType = VanishType::Crumbles;
        v.timeToVanish = 0.5f;
    });
    t.Frames(2);
    auto* collider = go.GetComponent<engine::BoxCollider2D>();
    // Landings are reported by direct calls, with no character in this world, so their times are
    // exact and no hop has to be fitted in.
    crumble.CharacterHasLanded();
    t.Seconds(0.3f);
    crumble.CharacterHasLanded();
    const double second = t.Clock();
    t.Seconds(0.4f);  // 0.7 s after the first landing, 0.4 s after the second
    // Without a restart the collider would have gone 0.5 s after the first landing, and this look
    // comes at 0.7 s. With the restart it is due at 0.3 + 0.5 = 0.8 s, so it must still be solid.
    EXPECT_TRUE(collider->enabled());
    while (collider->enabled() && t.Clock() < second + 2) t.Frames(1);
    // Measured from the second landing: the countdown starts over in full and is not just extended
    // by what was left of the first.
    EXPECT_NEAR(t.Clock() - second, 0.5, 2 * leveltest::kFrame);
}

// --- exploding -----------------------------------------------------------------------

TEST(PlatformExplode, BlowsAwayEveryOtherPlatformInReachButNotItselfOrFartherOnes) {
    LevelTestWorld t;
    engine::GameObject& bomb = t.Platform("Bomb", {1, kTop}, "platform_explode");
    auto& v = t.Vanisher(bomb, [](PlatformVanisher& p) {
        p.vanishType = VanishType::Exploding;
        p.timeToVanish = 0.5f;
        // Reach is judged by a platform's box and not its centre alone. Left and Right are centred
        // one unit away and count as hit, while the box of HighAbove begins at 1.05 and is spared.
        p.explodeRadius = 1;
    });
    engine::GameObject& left = t.Platform("Left", {0, kTop});
    engine::GameObject& right = t.Platform("Right", {2, kTop});
    engine::GameObject& far = t.Platform("Far", {3, kTop});
    engine::GameObject& above = t.Platform("HighAbove", {2, kTop + 1});  // its box is 1.05 from the centre
    t.Frames(2);

    v.CharacterHasLanded();
    // Passes the 0.5 s fuse with 0.1 s to spare, so the blast has happened by the time anything is
    // checked.
    t.Seconds(0.6f);
    auto hidden = [](engine::GameObject& go) { return go.GetComponent<game::PlatformElement>()->isHidden; };
    EXPECT_TRUE(hidden(left));
    EXPECT_TRUE(hidden(right));
    EXPECT_FALSE(hidden(far));
    EXPECT_FALSE(hidden(above));
    EXPECT_FALSE(hidden(bomb)) << "the bomb vanishes by its own collider, it is not blown away";
    EXPECT_FALSE(bomb.GetComponent<engine::BoxCollider2D>()->enabled());
    // A blown away neighbour loses both its collider and its sprite: hiding only the picture would
    // leave an invisible platform to stand on.
    EXPECT_FALSE(left.GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_FALSE(left.GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_EQ(t.PlayCount("SFX_Block_Bomb_Fuse"), 1);
    EXPECT_EQ(t.PlayCount("SFX_Block_Bomb_Explo"), 1);
    // The play counts tell that the fuse was started once, not that it ended, so its playing state
    // is asked for separately.
    EXPECT_FALSE(engine::audio::Audio::IsPlaying("SFX_Block_Bomb_Fuse")) << "the fuse stops at the blast";
}

TEST(PlatformExplode, AtMostTenNeighboursAreConsidered) {
    LevelTestWorld t;
    engine::GameObject& bomb = t.Platform("Bomb", {0, kTop}, "platform_explode");
    auto& v = t.Vanisher(bomb, [](PlatformVanisher& p) {
        p.vanishType = VanishType::Exploding;
        p.explodeRadius = 1;
    });
    std::vector<engine::GameObject*> pile;
    // The pile is stacked in steps of 0.05, so the last one, i = 13, lies 0.65 below the first.
    // Its distance from the bomb is about sqrt(0.6² + 0.65²) = 0.88, still under the radius of 1.
    // All 14 are in reach, and only the buffer size limits how many are hidden.
    for (int i = 0; i < 14; ++i)
        pile.push_back(&t.Platform("Pile" + std::to_string(i), {0.6f, kTop - 0.05f * static_cast<float>(i)}));
    t.Frames(2);
    bomb.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);  // as when its countdown ends
    // Called directly, so the blast comes at once with no fuse and no landing.
    v.Explode();
    int hidden = 0;
    for (auto* go : pile) hidden += go->GetComponent<game::PlatformElement>()->isHidden ? 1 : 0;
    // Equality checks both sides: the buffer is filled completely, and nothing past it is touched.
    // With ten places, four of the 14 stay, and which four is left open.
    EXPECT_EQ(hidden, PlatformVanisher::kExplosionBufferSize);
}

TEST(PlatformExplode, HurtsOnlyACharacterStrictlyInsideTheRadius) {
    struct Case {
        float offset;  // distance from the bomb's centre, in explodeRadius units
        int hearts;    // left afterwards, of 3
    };
    // 0.99 and 1.01 sit on either side of the edge, and 0.2 shows that a character almost on top
    // of the bomb is hurt once, not more.
    for (const Case c : {Case{0.99f, 2}, Case{1.01f, 3}, Case{0.2f, 2}}) {
        // A new world for every case, so the character starts each time with three hearts and no
        // damage carries over.
        LevelTestWorld t;
        engine::GameObject& bomb = t.Platform("Bomb", {1, kTop}, "platform_explode");
        auto& v = t.Vanisher(bomb, [](PlatformVanisher& p) {
            p.vanishType = VanishType::Exploding;
            p.explodeRadius = 1;
        });
        game::Character& character = t.Character({1, kTop});
        t.Seconds(0.2f);  // past the character's grace period
        ASSERT_TRUE(character.firstBoundComplete()) << "bound: it stays where it is put";
        // The bomb's centre is its collider's: 0.11 below the surface.
        character.transform().SetPosition({1 + c.offset, kTop - 0.11f});
        // No tick runs between placing the character and the blast, so gravity or a platform
        // cannot move it off the distance being tested.
        v.Explode();
        EXPECT_EQ(character.currentHealth(), c.hearts) << "at " << c.offset;
    }
}

TEST(PlatformExplode, CharacterOnABlownAwayNeighbourFalls) {
    LevelTestWorld t;
    engine::GameObject& bomb = t.Platform("Bomb", {3, kTop}, "platform_explode");
    auto& v = t.Vanisher(bomb, [](PlatformVanisher& p) {
        p.vanishType = VanishType::Exploding;
        p.explodeRadius = 1;
    });
    t.Platform("Start", {1, kTop});  // out of the blast's reach
    engine::GameObject& next = t.Platform("Next", {2, kTop});
    game::Character& character = t.Character({1, kTop + 0.5f});
    t.Seconds(0.2f);
    character.TriggerHop();
    while (character.isHopping()) t.Frames(1);
    // Confirms that the hop ended on Next. Start is two columns from the bomb and survives, so a
    // character still there would not fall.
    ASSERT_EQ(character.CurrentPlatform(), next.GetComponent<game::PlatformElement>());
    ASSERT_FALSE(character.isFalling());
    v.Explode();
    // No tick follows Explode: the character loses its footing within the call that hides the
    // platform.
    EXPECT_TRUE(character.isFalling());
    // The character stands at about (2, kTop) and the bomb's centre is at (3, kTop - 0.11), so
    // they are sqrt(1² + 0.11²) = 1.006 apart, just over the radius. The platform's box is within
    // reach while the character is not.
    EXPECT_EQ(character.currentHealth(), 3) << "one column away is out of the blast";
}

// --- continue --------------------------------------------------------------------------

TEST(PlatformReset, ContinueBringsBackCrumbledExplodedAndBlownAwayPlatforms) {
    LevelTestWorld t;
    engine::GameObject& crumbleGo = t.Platform("Crumble", {0, kTop}, "platform_crumble");
    auto& crumble = t.Vanisher(crumbleGo, [](PlatformVanisher& v) { v.vanishType = VanishType::Crumbles; });
    engine::GameObject& bombGo = t.Platform("Bomb", {2, kTop}, "platform_explode");
    auto& bomb = t.Vanisher(bombGo, [](PlatformVanisher& v) { v.vanishType = VanishType::Exploding; });
    engine::GameObject& neighbour = t.Platform("Neighbour", {3, kTop});
    t.Frames(2);
    crumble.CharacterHasLanded();
    bomb.CharacterHasLanded();
    // Both vanishers keep their default time here. The two asserts below make sure that they have
    // finished, since a reset of platforms that never vanished would pass without proving
    // anything.
    t.Seconds(0.7f);
    ASSERT_TRUE(neighbour.GetComponent<game::PlatformElement>()->isHidden);
    ASSERT_FALSE(crumbleGo.GetComponent<engine::BoxCollider2D>()->enabled());

    // A continue has two halves: ResetAll goes through the vanishers of the world, then each
    // element is reset on its own. The neighbour was given no vanisher, so only the second half
    // brings it back.
    PlatformVanisher::ResetAll(t.world);
    for (engine::GameObject* go : {&crumbleGo, &bombGo, &neighbour})
        go->GetComponent<game::PlatformElement>()->Reset();

    for (engine::GameObject* go : {&crumbleGo, &bombGo, &neighbour}) {
        SCOPED_TRACE(go->name());
        EXPECT_TRUE(go->GetComponent<engine::BoxCollider2D>()->enabled());
        EXPECT_TRUE(go->GetComponent<engine::SpriteRenderer>()->enabled());
        // Vanishing may leave a tint or a fade on the sprite, which being enabled would not show,
        // so the colour has to be plain white again.
        EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->color, engine::Color::White());
        EXPECT_FALSE(go->GetComponent<game::PlatformElement>()->isHidden);
    }
    EXPECT_FALSE(crumble.markedForVanish);
    // Crumbling had switched this component off. Left off, the platform would look whole but never
    // crumble a second time.
    EXPECT_TRUE(crumble.enabled());
    EXPECT_TRUE(bomb.enabled());
}

TEST(PlatformReset, ResetAllReachesEveryLiveVanisherAndForgetsDestroyedOnes) {
    LevelTestWorld t;
    engine::GameObject& a = t.Platform("A", {0, kTop}, "platform_crumble");
    t.Vanisher(a, [](PlatformVanisher& v) { v.vanishType = VanishType::Crumbles; });
    engine::GameObject& b = t.Platform("B", {1, kTop}, "platform_crumble");
    t.Vanisher(b, [](PlatformVanisher& v) { v.vanishType = VanishType::Crumbles; });
    // The round's list holds the vanishers themselves: each one given to a platform adds an entry.
    EXPECT_EQ(t.round().platforms.size(), 2u);
    t.world.Destroy(a);
    // Destruction is carried out by the tick, so the list is read only after a frame has run.
    t.Frames(1);
    EXPECT_EQ(t.round().platforms.size(), 1u);
    PlatformVanisher::ResetAll(t.world);  // must not touch the freed one

    // Each world lists its own: a second game in the process starts empty.
    LevelTestWorld other;
    EXPECT_EQ(other.round().platforms.size(), 0u);
    engine::GameObject& c = other.Platform("C", {0, kTop}, "platform_crumble");
    other.Vanisher(c, [](PlatformVanisher& v) { v.vanishType = VanishType::Crumbles; });
    EXPECT_EQ(other.round().platforms.size(), 1u);
    // Checked again after the other world has gained an entry: with one shared list this would now
    // be 2.
    EXPECT_EQ(t.round().platforms.size(), 1u);
}

// --- moving ------------------------------------------------------------------------------

TEST(PlatformMove, FollowsItsCurveOnTheGameClock) {
    LevelTestWorld t;
    engine::GameObject& go = t.Platform("Lift", {1, kTop}, "platform_moving");
    auto& lift = t.Mover(go, [](game::PlatformMovement& m) {
        // A straight line from 0 to 1 makes the curve's value equal to the phase, so the expected
        // height can be worked out without evaluating the curve.
        m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        m.movementSpeed = 0.5f;  // one loop in 2 s
        m.distance = 1.5f;
        m.timingOffset = 0.25f;
    });
    t.Frames(3);
    ASSERT_TRUE(lift.enabled());
    EXPECT_EQ(lift.startPos, (engine::Vec3{1, kTop, 0}));
    EXPECT_EQ(lift.endPos, (engine::Vec3{1, kTop + 1.5f, 0}));
    for (int i = 0; i < 40; ++i) {
        t.Frames(3);
        // Phase is the offset plus clock times speed, and only its fraction counts. At 1 s it is
        // 0.25 + 0.5 = 0.75, giving 50 + 1.5 × 0.75 = 51.125; at 1.5 s it reaches 1 and the lift
        // jumps back to 50.
        const double phase = 0.25 + t.Clock() * 0.5;
        const double expected = kTop + 1.5 * (phase - std::floor(phase));
        ASSERT_NEAR(go.transform().position().y, expected, 0.03) << "at " << t.Clock();
        EXPECT_NEAR(go.transform().position().x, 1.0f, 1e-5f);
    }
}

TEST(PlatformMove, EachSoundCuePlaysOncePerLoopAndReArmsAfterTheWrap) {
    LevelTestWorld t;
    engine::GameObject& go = t.Platform("Ferry", {1, kTop}, "platform_moving");
    auto& ferry = t.Mover(go, [](game::PlatformMovement& m) {
        m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        m.direction = game::PlatformDirection::LeftRight;
        m.movementSpeed = 1;
        m.distance = 1;
        m.useSounds = true;
        // Each cue holds the phase it plays at, its triggered flag and its sound. At speed 1 a
        // loop lasts one second, so the cues are due 0.2 s and 0.7 s into it.
        m.platformMoveSoundEvents = {{0.2f, false, "SFX_Block_Move_Start"},
                                     {0.7f, false, "SFX_Block_Move_Stop"}};
    });
    t.Frames(2);
    // Start counting at a loop boundary.
    t.Seconds(static_cast<float>(std::ceil(t.Clock()) - t.Clock()) + 0.05f);
    t.backend.ClearCalls();
    // Counting starts about 0.05 into a loop, ahead of both cues, and ends at 0.05 of the fourth,
    // again ahead of them. Three full pairs fall in between.
    t.Seconds(3.0f);
    EXPECT_EQ(t.PlayCount("SFX_Block_Move_Start"), 3);
    EXPECT_EQ(t.PlayCount("SFX_Block_Move_Stop"), 3);
    const auto played = t.Played();
    // Totals of three each could also come from one cue repeating before the other, so neighbours
    // in the order of play must differ.
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "cues alternate";

    ferry.ResetAllSounds();
    for (const auto& cue : ferry.platformMoveSoundEvents) EXPECT_FALSE(cue.triggered);
}

TEST(PlatformMove, OutOfViewItKeepsMovingForTenSecondsThenSwitchesOffUntilSeenAgain) {
    LevelTestWorld t;
    engine::GameObject& go = t.Platform("Lift", {1, kTop}, "platform_moving");
    auto& lift = t.Mover(go, [](game::PlatformMovement& m) {
        m.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        m.distance = 1;
    });
    t.Frames(2);
    ASSERT_TRUE(lift.enabled());

    t.camera->transform().SetPosition({40, 51.5f, -10});  // the platform leaves the view
    t.Frames(2);
    EXPECT_TRUE(lift.scheduledDisable);
    // The two waits bracket the delay of ten seconds: still on at about 9.5 s, off at about 10.5
    // s.
    t.Seconds(9.5f);
    EXPECT_TRUE(lift.enabled());
    t.Seconds(1.0f);
    EXPECT_FALSE(lift.enabled());
    const engine::Vec3 frozen = go.transform().position();
    t.Seconds(0.5f);
    // On a straight curve a running platform does not rest, so an unchanged position half a second
    // later shows that the movement has stopped.
    EXPECT_EQ(go.transform().position(), frozen);

    t.camera->transform().SetPosition({2, 51.5f, -10});
    t.Frames(2);
    EXPECT_TRUE(lift.enabled());
    // Coming back into view also cancels the pending switch-off; a leftover one could stop the
    // platform in front of the player.
    EXPECT_FALSE(lift.scheduledDisable);
}

TEST(PlatformMove, StartingOutOfViewItStaysOffUntilSeen) {
    LevelTestWorld t;
    engine::GameObject& go = t.Platform("FarLift", {30, kTop}, "platform_moving");
    auto& lift = t.Mover(go, [](game::PlatformMovement& m) { m.distance = 1; });
    t.Frames(2);
    // Two frames are enough here: the ten seconds of grace are for a platform that leaves the
    // view, not for one that has not been in it yet.
    EXPECT_FALSE(lift.enabled());
    t.camera->transform().SetPosition({30, 51.5f, -10});
    t.Frames(2);
    EXPECT_TRUE(lift.enabled());
}

}  // namespace

// Hopping, falling and platform binding of the character on the real
// character template, headless.
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Character.h"
#include "game/level/PlatformDirection.h"
#include "game/level/PlatformMovement.h"
#include "game/level/PlatformVanisher.h"
#include "game/level/Round.h"

namespace charactertest {
namespace {

using engine::Vec3;
using game::Character;

// A hop takes 17 steps to reach progress 1 (3 per second, 0.02 s steps) and
// lands at the 18th.
constexpr int kHopSteps = 18;

void ExpectAt(const Character& c, Vec3 expected, float tolerance = 1e-4f) {
    const Vec3 p = c.transform().position();
    EXPECT_NEAR(p.x, expected.x, tolerance);
    EXPECT_NEAR(p.y, expected.y, tolerance);
}

class HopTest : public CharacterFixture {
protected:
    // The character standing on a platform at column 0.
    Character& Standing() {
        AddPlatform({0, kPlayHeight});
        Character& c = SpawnCharacter({0, kPlayHeight + 0.7f, 0});
        Steps(1);
        EXPECT_TRUE(c.firstBoundComplete());
        ExpectAt(c, {0, kPlayHeight});
        ClearSounds();
        return c;
    }
};

TEST_F(HopTest, TemplateWiresBodyColliderVisualAndGiantFigure) {
    Character& c = Standing();
    EXPECT_TRUE(c.rb());
    EXPECT_EQ(c.rb()->bodyType, engine::RigidbodyType2D::Kinematic);
    ASSERT_TRUE(c.collider());
    EXPECT_GT(c.colSize().y, 0);
    EXPECT_EQ(c.gameObject().tag(), "Player");
    ASSERT_TRUE(c.artContainer);
    EXPECT_EQ(c.artContainer->transform().parent(), nullptr) << "the visual is detached at creation";
    ASSERT_TRUE(c.huge);
    EXPECT_FALSE(c.huge->activeSelf());
    EXPECT_TRUE(c.tumoRenderer());
    ASSERT_TRUE(c.dustEmitter);
    EXPECT_EQ(c.currentHealth(), c.maxHealth());
    EXPECT_EQ(game::Round::Of(world())->player.Get(), &c) << "the round's player";
}

TEST_F(HopTest, HopLandsOnALowerPlatformAtItsColumnAndTop) {
    Character& c = Standing();
    AddPlatform({1, kPlayHeight - 0.5f});
    // Off-centre on its platform: the landing x is the platform's, not x + 1.
    c.transform().SetPosition({0.3f, kPlayHeight, 0});

    c.TriggerHop();
    EXPECT_TRUE(c.isHopping());
    EXPECT_FALSE(c.isFalling());
    EXPECT_TRUE(c.CurrentPlatform());
    Steps(9);
    EXPECT_GT(c.transform().position().y, kPlayHeight + 0.3f) << "the hop flies an arc";
    Steps(kHopSteps - 9);

    EXPECT_FALSE(c.isHopping());
    EXPECT_FALSE(c.isFalling());
    ExpectAt(c, {1, kPlayHeight - 0.5f});
    EXPECT_EQ(stats().distance, 1);
    EXPECT_EQ(Plays("SFX_Player_Jump"), 1);
    EXPECT_EQ(Plays("SFX_Player_Land"), 1);

    // It stays there: standing is not falling.
    Steps(30);
    ExpectAt(c, {1, kPlayHeight - 0.5f});
}

TEST_F(HopTest, LandingTakesEighteenStepsAndTapsInFlightAreDropped) {
    Character& c = Standing();
    AddPlatform({1, kPlayHeight});
    AddPlatform({2, kPlayHeight});

    c.TriggerHop();
    Steps(kHopSteps - 1);
    EXPECT_TRUE(c.isHopping()) << "progress reached 1 but the landing is the next step";
    EXPECT_GE(c.hopProgress(), 1.0f);
    c.TriggerHop();  // in flight: ignored, not buffered
    Steps(1);
    EXPECT_FALSE(c.isHopping());
    EXPECT_EQ(stats().distance, 1);
    EXPECT_EQ(Plays("SFX_Player_Jump"), 1);

    c.TriggerHop();
    Steps(kHopSteps);
    EXPECT_EQ(stats().distance, 2);
    ExpectAt(c, {2, kPlayHeight});
}

TEST_F(HopTest, HopIntoAGapCountsThenFallsAndDiesBelowForty) {
    Character& c = Standing();

    c.TriggerHop();
    EXPECT_TRUE(c.isHopping());
    EXPECT_TRUE(c.isFalling()) << "an empty column: the hop is flown, the fall follows";
    EXPECT_EQ(c.fallSpeed(), 0);
    Steps(kHopSteps);
    EXPECT_EQ(stats().distance, 1);
    EXPECT_EQ(Plays("SFX_Player_Land"), 1);
    ExpectAt(c, {1, kPlayHeight});
    EXPECT_FALSE(c.IsDead());

    float lowestAlive = c.transform().position().y;
    StepUntil([&] {
        if (!c.IsDead()) lowestAlive = c.transform().position().y;
        return c.IsDead();
    });
    EXPECT_TRUE(c.IsDead());
    EXPECT_FALSE(c.isFalling());
    EXPECT_GE(lowestAlive, Character::kDeathHeight) << "alive only while at or above 40";
    EXPECT_LT(c.transform().position().y, Character::kDeathHeight);
    EXPECT_EQ(Plays("MUS_Sting_PlayerDeath"), 1);
    EXPECT_EQ(Plays("SFX_Player_Death_Gen"), 1);
    EXPECT_TRUE(c.IsInvoking("ShowEOR"));

    // Dead: nothing moves, taps do nothing.
    const Vec3 at = c.transform().position();
    c.TriggerHop();
    Steps(20);
    EXPECT_FALSE(c.isHopping());
    ExpectAt(c, at);
}

// The search ray starts jumpHeight (2) above the feet.
struct ProbeCase {
    float nextTop;  // walking surface of the platform in the next column
    bool found;
};
class HopProbeTest : public HopTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(HopProbeTest, NextColumnIsProbedFromJumpHeightAboveTheFeet) {
    const ProbeCase pc = GetParam();
    Character& c = Standing();
    AddPlatform({1, kPlayHeight + pc.nextTop});
    c.TriggerHop();
    EXPECT_EQ(c.isFalling(), !pc.found);
    Steps(kHopSteps);
    EXPECT_EQ(stats().distance, 1);
    if (pc.found) {
        ExpectAt(c, {1, kPlayHeight + pc.nextTop});
        Steps(20);
        EXPECT_FALSE(c.isFalling());
        ExpectAt(c, {1, kPlayHeight + pc.nextTop});
    } else {
        ExpectAt(c, {1, kPlayHeight});
        Steps(3);
        EXPECT_LT(c.transform().position().y, kPlayHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, HopProbeTest,
                         ::testing::Values(ProbeCase{-3.0f, true}, ProbeCase{0.0f, true},
                                           ProbeCase{1.5f, true},
                                           // collider wholly above the ray's start: not found
                                           ProbeCase{2.5f, false}));

TEST_F(HopTest, HopOntoAMovingPlatformHomesInAndIsCarried) {
    Character& c = Standing();
    // Up and down one unit, one loop every 2 seconds.
    game::PlatformMovement& mover =
        AddMovingPlatform({1, kPlayHeight - 0.5f}, game::PlatformDirection::UpDown, 1, 0.5f);
    Steps(2);  // the platform sees itself on screen and starts moving

    c.TriggerHop();
    EXPECT_EQ(c.movingPlatform(), &mover);
    Steps(kHopSteps);
    ASSERT_FALSE(c.isHopping());
    EXPECT_EQ(c.transform().parent(), &mover.transform()) << "a landed rider is a child of the platform";

    // Carried: the feet keep their place relative to the standing point
    // (where it was at the hop's last step, a frame's motion away at most)
    // while the platform moves, and the visual sticks to the body.
    const Vec3 offset = c.transform().position() - mover.standingPosition->transform().position();
    EXPECT_LT(offset.Length(), 0.05f);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        const Vec3 stand = mover.standingPosition->transform().position();
        const Vec3 feet = c.transform().position();
        ASSERT_NEAR(feet.x - stand.x, offset.x, 1e-4f);
        ASSERT_NEAR(feet.y - stand.y, offset.y, 1e-4f);
        // Within a frame of the platform's motion (platforms made after the
        // character move after its visual has been placed).
        EXPECT_NEAR(c.artContainer->transform().position().y, feet.y + c.artContainerOffset.y, 0.05f);
        lowest = std::min(lowest, feet.y);
        highest = std::max(highest, feet.y);
    }
    EXPECT_GT(highest - lowest, 0.5f) << "the platform really moved the character";

    // The next hop leaves the platform.
    AddPlatform({2, kPlayHeight});
    c.TriggerHop();
    EXPECT_EQ(c.transform().parent(), nullptr);
    Steps(kHopSteps);
    ExpectAt(c, {2, kPlayHeight});
}

TEST_F(HopTest, ACrumblingPlatformDropsTheCharacter) {
    Character& c = Standing();
    game::PlatformVanisher& crumble =
        AddVanishingPlatform({1, kPlayHeight}, game::VanishType::Crumbles, 0.5f);
    Steps(2);

    c.TriggerHop();
    EXPECT_EQ(c.VanishingPlatform(), &crumble);
    Steps(kHopSteps);
    EXPECT_TRUE(crumble.markedForVanish);
    EXPECT_EQ(Plays("SFX_Block_Crumble_Land"), 1);
    EXPECT_FALSE(c.isFalling());

    // Standing through the countdown, then down with the platform.
    Steps(20);
    EXPECT_FALSE(c.isFalling());
    const int steps = StepUntil([&] { return c.isFalling(); }, 40);
    EXPECT_LT(steps, 40);
    EXPECT_EQ(c.fallSpeed(), 0) << "a vanished platform drops the character from rest";
    StepUntil([&] { return c.IsDead(); });
    EXPECT_TRUE(c.IsDead());
}

TEST_F(HopTest, AFallingCharacterIsCaughtByAMovingPlatformUnlessFarBelowItsPivot) {
    Character& c = Standing();
    // Standing still (no speed) in the column below.
    game::PlatformMovement& mover =
        AddMovingPlatform({3, kPlayHeight - 2}, game::PlatformDirection::UpDown, 1, 0);
    Steps(2);
    const float top = mover.transform().position().y;

    // Dropping in shallowly: caught on the standing point.
    c.transform().SetPosition({3, top + 0.1f, 0});
    c.SetFalling(0);
    Steps(2);
    EXPECT_FALSE(c.isFalling());
    EXPECT_EQ(c.movingPlatform(), &mover);
    EXPECT_EQ(c.transform().parent(), &mover.transform());
    ExpectAt(c, mover.standingPosition->transform().position());

    // Off again and dropped in fast: more than 0.25 below the pivot at the
    // first touch, so it falls through.
    c.transform().SetParent(nullptr, true);
    c.transform().SetPosition({3, top + 1.0f, 0});
    Steps(1);  // clear of the platform: the contact has ended
    c.SetFalling(-1.2f);
    Steps(1);
    EXPECT_TRUE(c.isFalling());
    EXPECT_LT(c.transform().position().y, top - Character::kMovingCatchTolerance);
    Steps(2);
    EXPECT_TRUE(c.isFalling());
    EXPECT_EQ(c.transform().parent(), nullptr);
}

TEST_F(HopTest, SetFallingKeepsAFallThatIsAlreadyRunning) {
    Character& c = Standing();
    c.SetFalling(-0.1f);
    EXPECT_TRUE(c.isFalling());
    EXPECT_FLOAT_EQ(c.fallSpeed(), -0.1f);
    c.SetFalling(0);
    EXPECT_FLOAT_EQ(c.fallSpeed(), -0.1f);
}

TEST_F(HopTest, WithoutAPlatformBelowTheBindIsRetriedEveryStep) {
    Character& c = SpawnCharacter({5, kPlayHeight, 0});
    c.RecursiveBindQueue();
    Steps(5);
    EXPECT_FALSE(c.firstBoundComplete());
    EXPECT_TRUE(c.recursiveBindQueued());
    ExpectAt(c, {5, kPlayHeight});
    EXPECT_FALSE(c.isFalling()) << "a placed character waits for a platform, it does not fall";

    AddPlatform({5, kPlayHeight - 1.5f});
    Steps(1);
    EXPECT_TRUE(c.firstBoundComplete());
    EXPECT_FALSE(c.recursiveBindQueued());
    ExpectAt(c, {5, kPlayHeight - 1.5f});
}

TEST_F(HopTest, TheVisualFollowsTheBodyAFifthOfTheWayEachFrame) {
    Character& c = Standing();
    AddPlatform({1, kPlayHeight});
    c.TriggerHop();
    Steps(kHopSteps);
    ASSERT_FALSE(c.isHopping());

    engine::Transform& visual = c.artContainer->transform();
    const float before = 1 - visual.position().x;  // remaining gap to the body
    ASSERT_GT(before, 1e-3f) << "the visual lags behind a hop";
    Steps(1);
    EXPECT_NEAR(1 - visual.position().x, before * 0.8f, 1e-4f);
    Steps(60);
    EXPECT_NEAR(visual.position().x, 1, 1e-3f);
    EXPECT_NEAR(visual.position().y, kPlayHeight, 1e-3f);
}

TEST_F(HopTest, DestroyingTheCharacterTakesItsDetachedVisualAlong) {
    Character& c = Standing();
    engine::Handle<engine::GameObject> art = c.artContainer;
    world().Destroy(c.gameObject());
    Steps(1);
    EXPECT_FALSE(art);
    EXPECT_FALSE(game::Round::Of(world())->player);
}

TEST_F(HopTest, NothingMovesWhileTheGameIsSuspended) {
    Character& c = Standing();
    AddPlatform({1, kPlayHeight});
    c.TriggerHop();
    Steps(3);
    const Vec3 at = c.transform().position();
    world().SetRunSwitch(false);
    Steps(30);
    ExpectAt(c, at);
    world().SetRunSwitch(true);
    Steps(kHopSteps);
    ExpectAt(c, {1, kPlayHeight});
}

}  // namespace
}  // namespace charactertest

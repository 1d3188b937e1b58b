// Giant mode: the bigger colliders and figure, its music, fast flat hops,
// the longer probe, and the end at the first safe landing after its time.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "game/character/Character.h"
#include "game/level/Obstacle.h"
#include "game/level/PlatformDirection.h"
#include "game/level/PlatformMovement.h"
#include "game/level/PlatformVanisher.h"
#include "game/level/Round.h"

namespace charactertest {
namespace {

using engine::Vec3;
using game::Character;

constexpr int kObstacleLayer = 6;

// Shared setup for giant mode, where the character hops on by itself. The rows must be long enough
// for the whole run, and the camera has to be moved along with it.
class GiantModeTest : public CharacterFixture {
protected:
    // The character standing at column 0 of a flat row of `columns` platforms.
    Character& OnARow(int columns) {
        for (int x = 0; x < columns; ++x) AddPlatform({static_cast<float>(x), kPlayHeight});
        Character& c = SpawnCharacter({0, kPlayHeight, 0});
        // Ten steps, 0.2 s, let the character bind to its platform and settle. Sounds from that
        // time are then cleared, so the counts belong to giant mode alone.
        Steps(10);
        ClearSounds();
        return c;
    }
    // One step with the test camera kept on the character.
    void FollowStep(const Character& c) {
        // The fixture's camera stands at x = 8 and these runs go far beyond it. The position is
        // read before the step, so the camera trails by one step.
        const Vec3 p = c.transform().position();
        camera->transform().SetPosition({p.x, p.y, -10});
        Steps(1);
    }
};

TEST_F(GiantModeTest, StartingGrowsTheCollidersSwapsTheFigureAndTheMusic) {
    Character& c = OnARow(20);
    // Size and offset are copied before the change, as the collider itself is altered by SetHuge.
    const engine::Vec2 size = c.collider()->size();
    const engine::Vec2 offset = c.collider()->offset();
    const float now = world().time().time();

    c.SetHuge(true, 5);
    EXPECT_TRUE(c.IsHuge());
    EXPECT_TRUE(c.hugeOnscreen());
    EXPECT_TRUE(c.isHopping()) << "a giant sets off at once";
    EXPECT_FLOAT_EQ(c.endHugeTime(), now + 5);
    EXPECT_EQ(c.collider()->size(), size * 3);
    // Tripling the offset along with the size scales the box about the character's position. A box
    // whose lower edge is at the feet keeps it there.
    EXPECT_EQ(c.collider()->offset(), offset * 3);
    EXPECT_FALSE(c.artContainer->activeSelf());
    EXPECT_TRUE(c.huge->activeSelf());
    EXPECT_EQ(Plays("MUS_Sting_TumoHuge_Start"), 1);
    EXPECT_EQ(Plays("MUS_Sting_TumoHuge_Loop"), 1);
    // The character's own sound effects are silent during giant mode; the test of its end expects
    // the volume back at 1.
    EXPECT_FLOAT_EQ(audio().CategoryVolume("SFX_Player"), 0);
}

TEST_F(GiantModeTest, AFlatGiantHopAcceleratesAndLandsAtTheFifthStep) {
    Character& c = OnARow(20);
    c.SetHuge(true, 5);
    // hugeHop tells the two kinds of giant hop apart: false for the flat run on level ground, true
    // for the arc to another height.
    ASSERT_FALSE(c.hugeHop());
    // Each step adds twice as much as the one before: 0.12, 0.24, 0.48 and 0.96, which sum to
    // these values.
    const float expected[] = {0.12f, 0.36f, 0.84f, 1.8f};
    for (float progress : expected) {
        Steps(1);
        EXPECT_NEAR(c.hopProgress(), progress, 1e-4f);
        EXPECT_NEAR(c.transform().position().y, kPlayHeight, 1e-4f) << "no arc";
    }
    // Progress is already 1.8 here, but the landing is handled in the step after it passes 1, so
    // nothing is counted yet.
    EXPECT_EQ(stats().distance, 0);
    Steps(1);
    EXPECT_EQ(stats().distance, 1);
    EXPECT_TRUE(c.isHopping()) << "and hops on by itself";
    // The new hop starts where the last one landed, at column 1.
    EXPECT_NEAR(c.hopPreviousPosition().x, 1, 1e-4f);
}

// One unit of height between the platforms is enough to leave the flat run. The arc takes 18
// steps, 0.36 s, against five for the flat hop.
TEST_F(GiantModeTest, AGiantHopUpOrDownFliesTheNormalArc) {
    AddPlatform({0, kPlayHeight});
    AddPlatform({1, kPlayHeight + 1});
    Character& c = SpawnCharacter({0, kPlayHeight, 0});
    Steps(10);
    c.SetHuge(true, 5);
    EXPECT_TRUE(c.hugeHop());
    Steps(17);
    EXPECT_TRUE(c.isHopping());
    // As in the flat hop, reaching 1 and landing are separate steps: progress is full after 17,
    // and the distance rises in the 18th.
    EXPECT_GE(c.hopProgress(), 1);
    Steps(1);
    EXPECT_EQ(stats().distance, 1);
}

// Where the next platform stands, the x the hop should aim at, and whether that hop ends in a
// fall.
struct ProbeCase {
    float platformAt;
    float expectedX;
    bool falls;
};
// WithParamInterface adds the parameter without a second Test base, so the giant fixture can be
// kept.
class GiantProbeTest : public GiantModeTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(GiantProbeTest, AGiantProbesUpToFiveColumnsAhead) {
    const ProbeCase k = GetParam();
    AddPlatform({0, kPlayHeight});
    // Nothing stands between column 0 and this platform, so its position alone decides what the
    // probe finds.
    AddPlatform({k.platformAt, kPlayHeight});
    Character& c = SpawnCharacter({0, kPlayHeight, 0});
    Steps(10);
    c.SetHuge(true, 5);  // a giant on its own hops at once: its target is the probe's
    ASSERT_TRUE(c.isHopping());
    const Vec3 target = c.hopTargetPosition();
    EXPECT_NEAR(target.x, k.expectedX, 1e-4f);
    // The fall is already known when the hop begins, so no step is needed before the check.
    EXPECT_EQ(c.isFalling(), k.falls);
}

// 4 lies within reach, 5 is the last column reached, and 6 is the first one too far.
INSTANTIATE_TEST_SUITE_P(Columns, GiantProbeTest,
                         ::testing::Values(ProbeCase{4, 4, false}, ProbeCase{5, 5, false},
                                           // five empty columns: into the fifth, and down
                                           ProbeCase{6, 5, true}));

TEST_F(GiantModeTest, GiantModeEndsAtTheFirstSafeLandingAfterItsTime) {
    // A flat hop takes five steps, so 5 s or 250 steps cover about 50 columns. A row of 80 leaves
    // ground for the last landing.
    Character& c = OnARow(80);
    const float start = world().time().time();
    c.SetHuge(true, 5);
    // The limit of 1000 steps, 20 s, turns a giant that does not end into a failure below and not
    // an endless loop.
    int steps = 0;
    while (c.IsHuge() && steps++ < 1000) FollowStep(c);
    ASSERT_FALSE(c.IsHuge());

    const float ended = world().time().time();
    EXPECT_GE(ended, start + 5);
    // 0.2 s is ten steps, room for two flat hops, so the end has to come promptly once the time is
    // up.
    EXPECT_LT(ended, start + 5.2f) << "the next landing after the time is up";
    EXPECT_FALSE(c.isHopping());
    // colSize and colOffset hold the normal measurements, which must be back exactly and not just
    // nearly.
    EXPECT_EQ(c.collider()->size(), c.colSize());
    EXPECT_EQ(c.collider()->offset(), c.colOffset());
    EXPECT_TRUE(c.artContainer->activeSelf());
    EXPECT_EQ(Plays("MUS_Sting_TumoHuge_End"), 1);
    EXPECT_EQ(Plays("MUS_Gameplay_Lp"), 1);
    EXPECT_FLOAT_EQ(audio().CategoryVolume("SFX_Player"), 1);
    // The resting position is recorded at the moment of the change; the fading figure is held
    // there while the character is free to move.
    EXPECT_EQ(c.tumoHugeRestingPosition(), c.transform().position());

    // The shrinking giant stays where giant mode ended while it is seen...
    for (int i = 0; i < 10; ++i) FollowStep(c);
    EXPECT_TRUE(c.huge->activeSelf());
    EXPECT_EQ(c.huge->transform().position(), c.tumoHugeRestingPosition());
    // ...and goes once it is off screen.
    camera->transform().SetPosition({c.transform().position().x + 200, kPlayHeight, -10});
    // With the camera 200 units away the figure is out of view, and a few steps let it notice and
    // switch itself off.
    Steps(3);
    EXPECT_FALSE(c.huge->activeSelf());
    EXPECT_FALSE(c.hugeOnscreen());
}

TEST_F(GiantModeTest, TigerTankedMakesGiantModeLastHalfAsLongAgain) {
    game::Round::Of(world())->loadout.EquipPowerup(game::PowerupType::TigerTanked);
    // 7.5 s are 375 steps, or about 75 flat hops, hence a longer row than for the normal time.
    Character& c = OnARow(120);
    const float start = world().time().time();
    c.SetHuge(true, 5);
    // 5 * 1.5 = 7.5. The longer time is fixed when giant mode starts.
    EXPECT_FLOAT_EQ(c.endHugeTime(), start + 7.5f);
    int steps = 0;
    while (c.IsHuge() && steps++ < 2000) FollowStep(c);
    EXPECT_GE(world().time().time(), start + 7.5f);
}

enum class Unsafe { Obstacle, Moving, Crumbling };
// Column 1 holds the landing under test and column 2 a plain platform, so the distance at the end
// tells where giant mode stopped.
class GiantUnsafeLandingTest : public GiantModeTest, public ::testing::WithParamInterface<Unsafe> {};

TEST_P(GiantUnsafeLandingTest, AfterItsTimeAGiantHopsOnPastUnsafeLandings) {
    AddPlatform({0, kPlayHeight});
    switch (GetParam()) {
        case Unsafe::Obstacle: {
            AddPlatform({1, kPlayHeight});
            engine::GameObject& spikes = world().CreateGameObject("Spikes");
            spikes.SetTag("Obstacle");
            spikes.SetLayer(kObstacleLayer);
            // Half the box's height above the surface, so the spikes reach from the platform up to
            // 0.4.
            spikes.transform().SetPosition({1, kPlayHeight + 0.2f, 0});
            auto& box = spikes.AddComponent<engine::BoxCollider2D>();
            // A trigger reports the contact without standing in the giant's way.
            box.SetIsTrigger(true);
            box.SetSize({0.4f, 0.4f});
            spikes.AddComponent<game::Obstacle>();
            break;
        }
        case Unsafe::Moving:
            // At speed 0 it waits at column 1 for the landing; having the movement component is
            // what makes it unsafe.
            AddMovingPlatform({1, kPlayHeight}, game::PlatformDirection::LeftRight, 0.5f, 0);
            break;
        case Unsafe::Crumbling:
            // With 5 s to go it cannot vanish before the giant arrives, so only its kind can make
            // the landing unsafe.
            AddVanishingPlatform({1, kPlayHeight}, game::VanishType::Crumbles, 5);
            break;
    }
    AddPlatform({2, kPlayHeight});
    Character& c = SpawnCharacter({0, kPlayHeight, 0});
    Steps(10);
    c.SetHuge(true, 0);  // its time is up at the first landing
    // Two flat hops need about ten steps; 100 is merely a stop for a giant that does not end.
    int steps = 0;
    while (c.IsHuge() && steps++ < 100) Steps(1);
    EXPECT_FALSE(c.IsHuge());
    EXPECT_EQ(stats().distance, 2) << "ended on column 2, not 1";
    EXPECT_NEAR(c.transform().position().x, 2, 1e-4f);
    EXPECT_FALSE(c.IsDead()) << "a giant takes no damage";
}

INSTANTIATE_TEST_SUITE_P(Landings, GiantUnsafeLandingTest,
                         ::testing::Values(Unsafe::Obstacle, Unsafe::Moving, Unsafe::Crumbling));

}  // namespace
}  // namespace charactertest

// The rising slime in real rounds on the home level: how far idling raises
// it (with and without the sceptre), hops pushing it back to its rest
// height and never below, the once-a-second steps of the staggered rise,
// the tutorial gate, hops in the portal world, and an idle character being
// swallowed, then revived with the slime back at rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlimeRound.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/storage/StorageService.h"
#include "game/character/Character.h"
#include "game/level/DamageCause.h"
#include "game/level/Round.h"
#include "game/level/Slime.h"
#include "game/progression/PowerupType.h"
#include "game/session/GameLogic.h"
#include "game/session/KitManager.h"
#include "game/session/LevelCam.h"
#include "game/session/Session.h"
#include "ui/screens/IngameFTUEManager.h"

namespace slimetest {
namespace {

using game::Character;
using game::Slime;

// Measures the target height, not the slime's own position, which trails behind it. One unit of
// currentHeight is worth incrementDistance: 2 units at 0.38 give a rise of 0.76.
float Rise(const Slime& s) {
    return s.TargetHeight() - s.resetPos.y;
}

// The helpers look everything up on each call, since StartRound replaces the whole game and
// anything kept from an earlier round would dangle. They dereference what they find, so call them
// only after a successful StartRound.
class SlimeTest : public SlimeRound {
protected:
    game::Round& round() { return *game::Round::Of(world()); }
    game::Session& session() { return *game::Session::Of(world()); }
    float CameraX() { return session().levelCam->transform().position().x; }
};

TEST_F(SlimeTest, TenSecondsOfIdlingRaiseItByItsTravelDistanceAndLessWithTheSceptre) {
    struct Case {
        const char* weapon;
        float rise;
    };
    // In ten seconds the plain rate gives 10 steps of 0.38, so 3.8. The sceptre's 3.04 is 8 such
    // steps, four fifths of that rate; the trident shows that another weapon leaves the rate
    // alone.
    for (const Case& k :
         {Case{"Melee_Stick", 3.8f}, Case{"Melee_Septar", 3.04f}, Case{"Melee_Trident", 3.8f}}) {
        SCOPED_TRACE(k.weapon);
        Character* c = StartRound(k.weapon);
        ASSERT_NE(c, nullptr);
        Slime& s = slime();
        EXPECT_FLOAT_EQ(s.incrementDistance, 0.38f);
        // Drops the height gained while StartRound was running its own frames, so the 600 frames
        // at 60 per second measure exactly ten seconds.
        s.Reset();
        Frames(600);
        EXPECT_FALSE(c->IsDead());
        EXPECT_NEAR(Rise(s), k.rise, 1e-3f);
        // The slime itself trails its target by a fraction and stays under
        // the camera.
        EXPECT_NEAR(s.transform().position().y, s.TargetHeight(), 0.2f);
        EXPECT_LE(s.transform().position().y, s.TargetHeight());
        EXPECT_FLOAT_EQ(s.transform().position().x, CameraX());
    }
}

// Idles up to a height of 2.5 units, then hops repeatedly until a full step would go below zero,
// watching both the height counter and the slime's actual position.
TEST_F(SlimeTest, EachHopTakesOneStepOffAndItNeverSinksBelowItsRestHeight) {
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);
    Slime& s = slime();
    s.Reset();
    Frames(150);  // 2.5 s of idling
    const float before = Rise(s);
    // 2.5 s at one step of 0.38 per second is 0.95; the hop that follows must leave 0.57.
    ASSERT_NEAR(before, 0.95f, 1e-3f);
    c->TriggerHop();
    EXPECT_NEAR(Rise(s), before - 0.38f, 1e-4f) << "one step off at the start of the hop";

    float lowest = s.transform().position().y;
    for (int hop = 0; hop < 4; ++hop) {
        FramesUntil(
            [&] {
                // The predicate doubles as a probe: FramesUntil calls it before each frame, so a
                // dip in the middle of a hop is caught and not just the position at landing.
                lowest = std::min(lowest, s.transform().position().y);
                return !c->isHopping();
            },
            120);
        const float height = s.currentHeight;
        c->TriggerHop();
        // Below one unit a whole step would go negative, so the result must be exactly 0. At 1 or
        // more the step is an ordinary subtraction, which the first hop has already checked.
        if (height < 1) {
            EXPECT_EQ(s.currentHeight, 0) << "clamped at the rest height";
        }
    }
    // Exact comparison works because no frame runs between the last TriggerHop and this line; one
    // more frame would let the slime start rising again.
    EXPECT_EQ(s.currentHeight, 0);
    EXPECT_EQ(s.TargetHeight(), s.resetPos.y);
    FramesUntil([&] { return !c->isHopping(); }, 120);
    Frames(60);
    lowest = std::min(lowest, s.transform().position().y);
    EXPECT_GE(lowest, s.resetPos.y);
    EXPECT_FALSE(c->IsDead());
}

TEST_F(SlimeTest, TheStaggeredRiseStepsOnceASecondAndALongFrameGivesOneStep) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        float steps;
        bool sceptre = false;
    };
    // Five quarters reach 1.25 s. Quarters add up exactly in binary floating point, so the four in
    // the first case make precisely 1.0, which must not yet count as past the second.
    const std::vector<float> quarter(5, 0.25f);
    const Case cases[] = {
        {"four quarters are not past one second", {0.25f, 0.25f, 0.25f, 0.25f}, 0},
        {"the fifth quarter steps", quarter, 1},
        // At 1.2 s the step comes and the timer starts again from 0, not
        // from 0.2: three more frames of 0.3 s make 0.9 s, no second step.
        {"the overshoot is dropped", {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, 1},
        {"a frame of 2.5 s", {2.5f}, 1},
        {"a frame of 2.5 s after half a second", {0.25f, 0.25f, 2.5f, 0.25f}, 1},
        {"the sceptre does not slow whole steps", quarter, 1, true},
    };
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);
    Slime& s = slime();
    // Set once for all cases, so the loop depends on Reset leaving this switch as it is.
    s.staggeredIncrementing = true;
    // The game clock caps frames at a third of a second; let the long
    // frames through.
    world().time().SetMaximumDeltaTime(5);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        s.Reset();
        // Assigned after Reset and before the first frame, overriding what the round's own weapon
        // or the previous case left there.
        s.hasSeptar = k.sceptre;
        for (float seconds : k.frames) Frames(1, seconds);
        ASSERT_FALSE(c->IsDead());
        // For the long frame after half a second, the timer goes from 0.5 to 3.0 s and gives one
        // step, not three; the last quarter then starts from 0 and adds none.
        EXPECT_EQ(s.currentHeight, k.steps);
        EXPECT_NEAR(Rise(s), 0.38f * k.steps, 1e-5f);
    }
}

TEST_F(SlimeTest, APlayerStillInTheForcedTutorialNeverSeesItMove) {
    struct Case {
        int stage;
        bool moves;
    };
    // The cases sit on both sides of the threshold: stage 3 still holds the slime, stage 4 is the
    // first that lets it move.
    for (const Case& k : {Case{0, false}, Case{3, false}, Case{4, true}, Case{6, true}}) {
        SCOPED_TRACE("tutorial stage " + std::to_string(k.stage));
        Character* c = StartRound();
        ASSERT_NE(c, nullptr);
        Slime& s = slime();
        round().highestIngameFTUEAchieved = k.stage;
        s.Reset();
        const engine::Vec3 start = s.transform().position();
        Frames(300);
        if (k.moves) {
            // Five seconds bring the target to about 1.9, so asking for more than 1 leaves room
            // for the slime trailing it.
            EXPECT_GT(s.transform().position().y, start.y + 1);
        } else {
            EXPECT_EQ(s.transform().position(), start);
            EXPECT_EQ(s.currentHeight, 0);
        }
    }
}

// The round treats a player without a stored stage as being at 4, the first stage at which the
// slime moves, while the store must still read as 0.
TEST_F(SlimeTest, ANewPlayersRoundCountsTheMissingTutorialAsPassedWithoutStoringIt) {
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(round().highestIngameFTUEAchieved, 4);
    auto& store = world().GetService<engine::StorageService>()->store();
    EXPECT_EQ(store.GetInt("highestIngameFTUEAchieved", 0), 0) << "a later tutorial still finds a new player";
    Frames(120);
    EXPECT_GT(slime().currentHeight, 1.9f) << "the slime rises in a new player's round";

    // With a tutorial in the scene the stage is the tutorial's to raise.
    world().CreateGameObject("Tutorial").AddComponent<game::IngameFTUEManager>();
    // 2 is below the passing stage, so if restarting the round raised it to 4 despite the tutorial
    // manager, the check below would fail.
    round().highestIngameFTUEAchieved = 2;
    session().gameLogic->EndGame();
    session().gameLogic->StartGame();
    EXPECT_EQ(round().highestIngameFTUEAchieved, 2);
}

TEST_F(SlimeTest, HopsInThePortalWorldDoNotPushItBack) {
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);
    Slime& s = slime();
    game::KitManager& kits = *session().kitManager;
    // The call works as a toggle here: the first one enters the portal world, the second, further
    // down, returns to the level.
    kits.SpawnPortalWorld(false);
    ASSERT_TRUE(kits.inPortalWorld);
    Frames(10);  // bound onto the portal world's first platform
    ASSERT_FALSE(c->isFalling());
    s.Reset();
    Frames(120);
    for (int hop = 0; hop < 3; ++hop) {
        const float before = s.currentHeight;
        c->TriggerHop();
        EXPECT_EQ(s.currentHeight, before) << "hop " << hop << " in the portal world";
        FramesUntil([&] { return !c->isHopping(); }, 120);
    }
    // Two seconds of idling give about 2 units and the hops add their own playing time. Losing a
    // unit per hop would keep the height well under 2.9.
    EXPECT_GT(s.currentHeight, 2.9f);

    kits.SpawnPortalWorld(false);
    ASSERT_FALSE(kits.inPortalWorld);
    Frames(10);
    const float before = s.currentHeight;
    c->TriggerHop();
    EXPECT_NEAR(s.currentHeight, before - 1, 1e-5f) << "back in the level a hop counts again";
}

// Both revivals must end in the same state, but they get there differently: the continue is
// carried out by the test after the round is over, while the extra life revives the character
// during the frames without the round ending.
TEST_F(SlimeTest, AnIdleCharacterIsSwallowedInViewAndARevivalPutsTheSlimeBackAtRest) {
    enum class Revival { Continue, ExtraLife };
    for (Revival revival : {Revival::Continue, Revival::ExtraLife}) {
        SCOPED_TRACE(revival == Revival::Continue ? "continue" : "extra life");
        Character* c = StartRound();
        ASSERT_NE(c, nullptr);
        // Equipped after StartRound, because the loadout belongs to the round that StartRound has
        // just created.
        if (revival == Revival::ExtraLife) round().loadout.EquipPowerup(game::PowerupType::ExtraLife);
        Slime& s = slime();
        // The limit is 30 seconds of game time. The returned frame count is turned into seconds
        // below, so a death at frame 720 would be 12 s.
        const int frames = FramesUntil([&] { return c->IsDead(); }, 60 * 30);
        ASSERT_TRUE(c->IsDead()) << "never reached";
        EXPECT_EQ(c->lastDamageCause(), game::DamageCause::Slime);
        const float seconds = static_cast<float>(frames) * kFrame;
        EXPECT_GT(seconds, 10) << "a careful player gets its ten seconds";
        EXPECT_LT(seconds, 17);
        // It strikes where the player sees it: its top has reached feet that
        // are in view.
        const auto* box = dynamic_cast<const engine::BoxCollider2D*>(s.collider.Get());
        ASSERT_NE(box, nullptr);
        // The collider's top edge in world height: the slime's position plus the box's offset plus
        // half its size.
        const float top = s.transform().position().y + box->offset().y + box->size().y / 2;
        EXPECT_GE(top, c->transform().position().y);
        EXPECT_GT(c->transform().position().y, ViewBottom());

        // Dead, the slime no longer grows but still closes in on its target.
        const float height = s.currentHeight;
        Frames(30);
        EXPECT_EQ(s.currentHeight, height);
        EXPECT_NEAR(s.transform().position().y, s.TargetHeight(), 0.05f);

        if (revival == Revival::Continue) {
            // FramesUntil returns its limit when the condition never came true, so a result under
            // 200 proves that the round-over callback ran.
            ASSERT_LT(FramesUntil([&] { return roundsOver > 0; }, 200), 200);
            // The character is marked as continued before the game logic is told to go on.
            c->MarkContinued();
            session().gameLogic->ContinueGame();
        } else {
            FramesUntil([&] { return !c->IsDead(); }, 200);
            EXPECT_EQ(roundsOver, 0);
        }
        ASSERT_FALSE(c->IsDead());
        EXPECT_EQ(s.currentHeight, 0);
        EXPECT_EQ(s.transform().position().y, s.resetPos.y);
        EXPECT_FLOAT_EQ(s.transform().position().x, CameraX());
        Frames(60);
        EXPECT_FALSE(c->IsDead()) << "the revived character stands clear of the slime";
    }
}

// Lets the slime rise until it kills, then ends and restarts the round in the same game, unlike a
// second StartRound, which would build a new one.
TEST_F(SlimeTest, ANewRoundStartsWithTheSlimeAtRest) {
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);
    FramesUntil([&] { return c->IsDead(); }, 60 * 30);
    ASSERT_TRUE(c->IsDead());
    game::GameLogic& logic = *session().gameLogic;
    logic.EndGame();
    Frames(1);
    logic.StartGame();
    // The character is asked for again, since the pointer from before EndGame need not be the one
    // in the new round.
    ASSERT_NE(session().character(), nullptr);
    EXPECT_EQ(slime().currentHeight, 0);
    EXPECT_EQ(slime().transform().position().y, slime().resetPos.y);
    Frames(120);
    EXPECT_FALSE(session().character()->IsDead());
}

}  // namespace
}  // namespace slimetest

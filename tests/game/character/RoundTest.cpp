// The character in a whole round of the home level: the game scene's
// session controller builds the level and creates the character, a death
// leads to ShowEOR after the death delay, a continue puts the character back
// at the nearest spawn pivot, and the round's frame-rate and touch modes.
#include <gtest/gtest.h>

#include <optional>

#include "CharacterFixture.h"
#include "engine/assets/Assets.h"
#include "game/character/Character.h"
#include "game/session/GameLogic.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"
#include "game/session/PanelID.h"
#include "game/session/Session.h"

namespace charactertest {
namespace {

using engine::Vec3;
using game::Character;
using game::GameLogic;
using game::KitManager;

class RoundTest : public CharacterFixture {
protected:
    // Loads the game scene and plays the home level as a first-time player
    // would (straight into the round), until the whole level is laid.
    Character* StartRound() {
        if (!world().GetService<engine::Assets>()->LoadScene("Game")) return nullptr;
        camera = nullptr;  // the scene replaced the test camera with its own
        GameLogic* logic = session().gameLogic.Get();
        if (logic == nullptr) return nullptr;
        logic->onRoundOverWithoutScreens = [this](game::PanelID offered) {
            ++roundsOver;
            lastOffer = offered;
        };
        logic->BeginLoad();
        StepUntilLoaded([this] {
            KitManager* kits = session().kitManager.Get();
            return session().character() != nullptr && kits != nullptr && !kits->isBuilding();
        });
        Steps(10);  // bound onto the start platform, past the grace period
        return session().character();
    }

    game::Session& session() { return *game::Session::Of(world()); }
    KitManager& kits() { return *session().kitManager; }

    Vec3 SpawnPivotOf(int slot) {
        game::LevelKit* kit = kits().liveKits[static_cast<size_t>(slot)].Get();
        return kit->spawnPivot->transform().position();
    }

    int roundsOver = 0;
    std::optional<game::PanelID> lastOffer;
};

TEST_F(RoundTest, TheRoundStartsOnTheStartKitAtSixtyFramesWithMultiTouch) {
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);
    const Vec3 spawn = kits().spawnPosition;
    const Vec3 feet = c->transform().position();
    EXPECT_TRUE(c->firstBoundComplete());
    EXPECT_NEAR(feet.x, spawn.x, 1e-4f);
    EXPECT_LE(feet.y, spawn.y) << "dropped from the spawn pivot onto the platform below it";
    EXPECT_GT(feet.y, spawn.y - 1);
    EXPECT_FALSE(c->isFalling());
    EXPECT_EQ(world().time().targetFrameRate(), GameLogic::kRoundFrameRate);
    EXPECT_TRUE(world().time().multiTouchEnabled());

    // The start kit is safe ground: a few hops, one column each.
    for (int hop = 1; hop <= 3; ++hop) {
        c->TriggerHop();
        StepUntil([&] { return !c->isHopping(); }, 60);
        EXPECT_EQ(stats().distance, hop);
        EXPECT_NEAR(c->transform().position().x, spawn.x + static_cast<float>(hop), 1e-3f);
        EXPECT_FALSE(c->isFalling());
    }
}

TEST_F(RoundTest, ADeathEndsTheRoundAfterTheDelayAndAContinueRespawnsAtTheNearestSpawnPivot) {
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);

    // Dies one column into the seventh kit of the chain.
    const Vec3 pivot = SpawnPivotOf(6);
    const Vec3 deathAt = pivot + Vec3(1, -0.5f, 0);
    c->transform().SetPosition(deathAt);
    c->Die();
    ASSERT_TRUE(c->IsDead());
    EXPECT_TRUE(world().time().multiTouchEnabled()) << "dying is still part of the round";

    Steps(95);
    EXPECT_EQ(roundsOver, 0) << "not before the death delay";
    Steps(10);
    ASSERT_EQ(roundsOver, 1);
    EXPECT_EQ(lastOffer, game::PanelID::EOR) << "no coins and no advertisement: no continue to offer";
    EXPECT_FALSE(world().time().multiTouchEnabled());

    session().gameLogic->ContinueGame();
    EXPECT_TRUE(world().time().multiTouchEnabled());
    EXPECT_FALSE(c->IsDead());
    EXPECT_EQ(c->currentHealth(), c->maxHealth());
    EXPECT_EQ(c->timeAlive(), 0);
    const Vec3 respawned = c->transform().position();
    EXPECT_NEAR(respawned.x, pivot.x, 1e-4f);
    EXPECT_LE(respawned.y, pivot.y);
    EXPECT_GT(respawned.y, pivot.y - 1) << "on the platform below the pivot";
    EXPECT_EQ(kits().NearestSpawnPosition(deathAt), pivot);

    // Standing there, alive, and the round goes on.
    Steps(20);
    EXPECT_FALSE(c->IsDead());
    EXPECT_FALSE(c->isFalling());
    EXPECT_NEAR(c->transform().position().y, respawned.y, 1e-4f);
    EXPECT_EQ(stats().distance, 0) << "the round's counters survive a continue";
}

TEST_F(RoundTest, EndingTheRoundRemovesTheCharacterAndReturnsToMenuMode) {
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);
    engine::Handle<engine::GameObject> art = c->artContainer;
    ASSERT_TRUE(art);
    c->TriggerHop();
    StepUntil([&] { return !c->isHopping(); }, 60);
    ASSERT_EQ(stats().distance, 1);

    session().gameLogic->EndGame();
    Steps(1);
    EXPECT_EQ(session().character(), nullptr);
    EXPECT_FALSE(art) << "the detached visual goes with the character";
    EXPECT_EQ(world().time().targetFrameRate(), GameLogic::kMenuFrameRate);
    EXPECT_FALSE(world().time().multiTouchEnabled());

    // The next round gets a fresh character with fresh counters.
    session().gameLogic->StartGame();
    Steps(10);
    ASSERT_NE(session().character(), nullptr);
    EXPECT_EQ(stats().distance, 0);
    EXPECT_EQ(world().time().targetFrameRate(), GameLogic::kRoundFrameRate);
    EXPECT_TRUE(world().time().multiTouchEnabled());
}

}  // namespace
}  // namespace charactertest

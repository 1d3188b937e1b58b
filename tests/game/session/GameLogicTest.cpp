// The session controller on the real game scene and the home level: loading,
// the round's start, its frame-rate and touch policy, the choice after a
// death, the continue and the end of the round.
#include <gtest/gtest.h>

#include <limits>

#include "SessionFixture.h"
#include "game/progression/SaveGame.h"
#include "game/session/Session.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/session/GameLogic.h"
#include "game/session/KitManager.h"
#include "game/session/LevelCam.h"
#include "game/session/LevelKit.h"

namespace sessiontest {
namespace {

using game::Character;
using game::GameLogic;
using game::KitManager;

class GameLogicTest : public SessionFixture {
protected:
    // A game whose player has the given tutorial progress, on the game scene.
    void Begin(int tutorialStage) {
        StartApp(7, tutorialStage);
        LoadGameScene();
        logic = session().gameLogic.Get();
    }
    // Loads the current level and waits until its kit manager exists.
    void LoadLevel() {
        logic->BeginLoad();
        FramesUntilLoaded([&] { return !logic->isLoading(); });
        ASSERT_TRUE(session().kitManager) << "the level did not load";
    }
    // A round running for a player past the tutorial.
    Character& Round() {
        LoadLevel();
        logic->StartGame();
        EXPECT_TRUE(session().character());
        Frames(2);  // bound onto the start platform
        return *session().character();
    }

    GameLogic* logic = nullptr;
};

TEST_F(GameLogicTest, StartUpIsMenuModeAndReadsTheTutorialProgress) {
    Begin(5);
    EXPECT_EQ(world().time().targetFrameRate(), 30);
    EXPECT_FALSE(world().time().multiTouchEnabled());
    EXPECT_EQ(round().highestIngameFTUEAchieved, 5);
    EXPECT_EQ(logic->levels, (std::vector<std::string>{"Home", "Beach", "Space", "Lair"}));
    EXPECT_EQ(logic->KitManagerPath(), "KitManagers/Home");
}

TEST_F(GameLogicTest, ATutorialPlayerGoesFromLoadingStraightIntoARound) {
    Begin(0);
    logic->BeginLoad();
    FramesUntilLoaded([&] { return session().character() != nullptr; });
    ASSERT_TRUE(session().character());
    EXPECT_EQ(logic->liveCharacter.Get(), session().character());
    EXPECT_EQ(world().time().targetFrameRate(), 60);
    EXPECT_TRUE(world().time().multiTouchEnabled());
}

TEST_F(GameLogicTest, APlayerPastTheTutorialGetsTheLevelButNoRoundUntilTheScreensStartIt) {
    Begin(4);
    LoadLevel();
    Frames(30);
    EXPECT_FALSE(session().character());
    EXPECT_EQ(world().time().targetFrameRate(), 30);
}

TEST_F(GameLogicTest, StartGamePlacesTheCharacterAtTheStartKitsSpawnPivotInTheSameFrame) {
    Begin(4);
    LoadLevel();
    KitManager& kits = *session().kitManager;
    logic->StartGame();
    // No frame has run since the call.
    ASSERT_TRUE(session().character());
    game::LevelKit* start = kits.liveKits.at(0).Get();
    ASSERT_NE(start, nullptr);
    const engine::Vec3 pivot = start->spawnPivot->transform().position();
    EXPECT_EQ(kits.spawnPosition, pivot);
    EXPECT_EQ(session().character()->transform().position(), pivot);
    for (int slot = 0; slot <= 8; ++slot) EXPECT_TRUE(kits.liveKits.at(slot)) << "slot " << slot;
    EXPECT_EQ(world().time().targetFrameRate(), 60);
    EXPECT_TRUE(world().time().multiTouchEnabled());
    // The first physics step binds the character and puts the camera at its
    // offset (a 1/60 s frame may run none, so two frames).
    Frames(2);
    game::LevelCam* cam = session().levelCam.Get();
    EXPECT_NEAR(cam->transform().position().x,
                session().character()->transform().position().x + cam->baseOffset.x, 0.01f);
    EXPECT_TRUE(cam->camera->enabled());
    EXPECT_EQ(cam->BackgroundObject()->name(), "Background_Home");
}

TEST_F(GameLogicTest, EndGameReturnsToMenuModeAndLeavesNoRoundBehind) {
    Begin(4);
    Round();
    logic->EndGame();
    EXPECT_EQ(world().time().targetFrameRate(), 30);
    EXPECT_FALSE(world().time().multiTouchEnabled());
    Frames(1);
    EXPECT_FALSE(session().character());
    EXPECT_FALSE(logic->liveCharacter);
    ASSERT_TRUE(session().kitManager);  // the kit manager stays until the next load
    for (const auto& kit : session().kitManager->liveKits) EXPECT_FALSE(kit);
}

TEST_F(GameLogicTest, TheScreenAfterADeathDependsOnTheContinueAndTheCoins) {
    struct Case {
        bool continued;
        int saved;
        int collected;
        game::PanelID expected;
    };
    const Case cases[] = {
        {false, 60, 40, game::PanelID::Continue},  // exactly the continue price
        {false, 60, 39, game::PanelID::EOR},
        {false, 0, 0, game::PanelID::EOR},
        // A saved balance at the limits: the sum neither wraps nor overflows.
        {false, std::numeric_limits<int>::max(), 1, game::PanelID::Continue},
        {false, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), game::PanelID::Continue},
        {false, std::numeric_limits<int>::min(), -1, game::PanelID::EOR},
        {false, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), game::PanelID::EOR},
        // Last: a continue once taken is never taken back.
        {true, 5000, 500, game::PanelID::EOR},  // the one continue is used
    };
    Begin(4);
    Character& c = Round();
    for (const Case& k : cases) {
        saveGame().record().coins = k.saved;
        round().stats.coinsCollected = k.collected;
        if (k.continued) c.MarkContinued();
        EXPECT_EQ(logic->ChooseEORScreen(), k.expected)
            << "continued " << k.continued << ", " << k.saved << " saved + " << k.collected << " collected";
    }
}

TEST_F(GameLogicTest, WithoutScreensADeathRestartsTheRoundAfterTheDeathDelay) {
    Begin(4);
    RemoveScreens();
    Character& first = Round();
    engine::Handle<Character> old = &first;
    round().stats.distance = 12;
    round().stats.coinsCollected = 50;
    const game::CharacterSave before = saveGame().record();
    Frames(10);  // past the grace period after creation
    first.Die();
    EXPECT_TRUE(first.IsDead());
    Frames(static_cast<int>(first.deathTime * 60) + 5);
    ASSERT_TRUE(session().character());
    EXPECT_FALSE(old);  // the dead character is gone
    EXPECT_FALSE(session().character()->IsDead());
    EXPECT_EQ(round().stats.distance, 0);
    EXPECT_TRUE(world().time().multiTouchEnabled());
    EXPECT_EQ(world().time().targetFrameRate(), 60);
    // Only the end-of-round screen's leave pays a round.
    EXPECT_EQ(saveGame().record().coins, before.coins);
    EXPECT_EQ(saveGame().record().totalGamesPlayed, before.totalGamesPlayed);
}

TEST_F(GameLogicTest, ShowEORTurnsMultiTouchOffAndHandsTheChoiceToADriver) {
    Begin(4);
    Round();
    game::PanelID offered = game::PanelID::HUD;
    int calls = 0;
    logic->onRoundOverWithoutScreens = [&](game::PanelID p) {
        offered = p;
        ++calls;
    };
    logic->ShowEOR();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(offered, game::PanelID::EOR);
    EXPECT_FALSE(world().time().multiTouchEnabled());
}

TEST_F(GameLogicTest, AContinueRespawnsTheCharacterAtTheNearestSpawnPivotWithFullHearts) {
    Begin(4);
    Character& c = Round();
    logic->onRoundOverWithoutScreens = [](game::PanelID) {};
    // Hop along the level for a while, then die where the character stands.
    for (int i = 0; i < 12; ++i) {
        input().PressKey(engine::KeyCode::Space);
        FramesUntil([&] { return c.isHopping(); }, 5);
        FramesUntil([&] { return !c.isHopping(); }, 60);
        if (c.isFalling() || c.IsDead()) break;
    }
    const int distance = round().stats.distance;
    const engine::Vec3 diedAt = c.transform().position();
    c.TakeDamage(c.maxHealth(), false);
    Frames(5);
    ASSERT_TRUE(c.IsDead());
    logic->ShowEOR();
    EXPECT_FALSE(world().time().multiTouchEnabled());

    const engine::Vec3 expected = session().kitManager->NearestSpawnPosition(diedAt);
    logic->ContinueGame();
    EXPECT_TRUE(c.hasContinued());
    EXPECT_TRUE(world().time().multiTouchEnabled());
    EXPECT_FALSE(c.IsDead());
    EXPECT_EQ(c.currentHealth(), c.maxHealth());
    EXPECT_FLOAT_EQ(c.transform().position().x, expected.x);
    EXPECT_EQ(round().stats.distance, distance);  // round counters survive a respawn
    Frames(2);
    EXPECT_FALSE(c.isFalling());
    // The next death goes to the end of the round.
    EXPECT_EQ(logic->ChooseEORScreen(), game::PanelID::EOR);
}

TEST_F(GameLogicTest, AContinueIsBoughtWithTheRoundsCoinsBankedFirstAndOnlyOnce) {
    Begin(4);
    Character& c = Round();
    logic->onRoundOverWithoutScreens = [](game::PanelID) {};
    game::SaveGame& save = *world().GetService<game::SaveGame>();
    save.record().coins = 39;
    round().stats.coinsCollected = 60;
    Frames(90);  // past the start's grace period
    c.TakeDamage(c.maxHealth(), false);
    Frames(5);
    ASSERT_TRUE(c.IsDead());
    EXPECT_FALSE(logic->BuyContinue(100)) << "99 coins in all";
    EXPECT_EQ(save.record().coins, 39);
    EXPECT_EQ(round().stats.coinsCollected, 60);
    EXPECT_TRUE(c.IsDead());
    EXPECT_FALSE(logic->BuyContinue(-5)) << "a price below zero is refused";

    save.record().coins = 40;
    EXPECT_TRUE(logic->BuyContinue(100));
    EXPECT_EQ(save.record().coins, 0);
    EXPECT_EQ(round().stats.coinsCollected, 0);
    EXPECT_TRUE(c.hasContinued());
    EXPECT_FALSE(c.IsDead());
    save.record().coins = 500;
    EXPECT_FALSE(logic->BuyContinue(100)) << "one continue per round";
    EXPECT_EQ(save.record().coins, 500);
}

TEST_F(GameLogicTest, ARoundIsCreditedOnceAndAForfeitedRoundNotAtAll) {
    Begin(4);
    Round();
    game::SaveGame& save = *world().GetService<game::SaveGame>();
    const game::CharacterSave before = save.record();
    round().stats.coinsCollected = 70;
    round().stats.gemsCollected = 3;
    round().stats.keysCollected = 1;
    round().stats.specialKeysCollected = 2;
    EXPECT_TRUE(logic->CreditRound());
    EXPECT_FALSE(logic->CreditRound()) << "a second tap pays nothing";
    EXPECT_EQ(save.record().coins, before.coins + 70);
    EXPECT_EQ(save.record().gems, before.gems + 3);
    EXPECT_EQ(save.record().keys, before.keys + 1);
    EXPECT_EQ(save.record().specialKeys, before.specialKeys + 2);
    EXPECT_EQ(save.record().totalGamesPlayed, before.totalGamesPlayed + 1);
    // Leaving after a credit during the count-up ends the round without
    // paying again, and the next round is a round of its own.
    logic->LeaveEndOfRound(true);
    Frames(1);  // the next round starts a frame after the last one is freed
    EXPECT_EQ(save.record().coins, before.coins + 70);
    EXPECT_EQ(save.record().totalGamesPlayed, before.totalGamesPlayed + 1);
    ASSERT_TRUE(session().character());
    EXPECT_FALSE(logic->roundCredited());
    EXPECT_EQ(round().stats.coinsCollected, 0);

    round().stats.coinsCollected = 500;
    logic->ForfeitRound();
    EXPECT_FALSE(logic->CreditRound());
    EXPECT_EQ(save.record().coins, before.coins + 70);
    EXPECT_EQ(save.record().totalGamesPlayed, before.totalGamesPlayed + 1);
}

TEST_F(GameLogicTest, LoadingALevelReplacesTheOneLoadedBefore) {
    Begin(4);
    LoadLevel();
    engine::Handle<KitManager> home = session().kitManager;
    engine::Handle<engine::GameObject> homeObject = &home->gameObject();
    logic->currentLevelIndex = 1;
    logic->BeginLoad();
    // The old one goes before the new template is asked for.
    EXPECT_FALSE(session().kitManager);
    EXPECT_TRUE(homeObject->IsDestroyPending());
    FramesUntilLoaded([&] { return !logic->isLoading(); });
    ASSERT_TRUE(session().kitManager);
    EXPECT_NE(session().kitManager.Get(), home.Get());
    EXPECT_FALSE(homeObject);
    EXPECT_EQ(session().kitManager->gameObject().name(), "KitManager_Beach");
}

TEST_F(GameLogicTest, ALevelOutsideTheTableIsRefusedWithoutLoadingAnything) {
    Begin(4);
    logic->currentLevelIndex = 4;
    logic->BeginLoad();
    Frames(5);
    EXPECT_FALSE(logic->isLoading());
    EXPECT_FALSE(session().kitManager);
    logic->StartGame();  // no level: refused, no character
    EXPECT_FALSE(session().character());
}

}  // namespace
}  // namespace sessiontest

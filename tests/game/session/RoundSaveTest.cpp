// What a round earns reaches the save game and survives the game, and a game
// is its world: two games in one process never see each other's round or save.
#include <gtest/gtest.h>

#include <memory>

#include "SessionFixture.h"
#include "engine/assets/Assets.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/progression/SaveGame.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"
#include "game/session/autoplay/AutoplayBot.h"
#include "support/HeadlessGame.h"
#include "ui/framework/UiDriver.h"

namespace sessiontest {
namespace {

// A player past the forced tutorial stages, so the round starts when told.
constexpr int kPastTheTutorial = 4;
// Ten minutes of play at 60 frames a second: far more than the bot's rounds
// last at this error rate.
constexpr int kRoundFrameLimit = 36000;

class RoundSaveTest : public SessionFixture {
protected:
    // Loads the home level and starts a round with the bot playing it.
    void PlayWithTheBot() {
        StartApp(3, kPastTheTutorial);
        LoadGameScene();
        game::GameLogic& logic = *session().gameLogic;
        logic.BeginLoad();
        ASSERT_TRUE(FramesUntilLoaded([&] { return !logic.isLoading(); }));
        ASSERT_TRUE(session().kitManager);
        logic.StartGame();
        world().CreateGameObject("Bot").AddComponent<game::AutoplayBot>().errorRate = 0.2f;
    }
};

TEST_F(RoundSaveTest, ARoundsTakingsAreCreditedByPlayAgainAndKeptForTheNextGame) {
    PlayWithTheBot();
    engine::Handle<game::Character> first = session().character();
    ASSERT_TRUE(first);
    // The death opens the end-of-round screen (at once, or when the continue
    // screen's countdown runs out); its play again credits the round and
    // starts the next one. The takings are read until the round that
    // earned them is gone.
    ui::UiDriver driver(world());
    game::RoundStats earned;
    int frames = 0;
    while (first && frames++ < kRoundFrameLimit) {
        earned = round().stats;
        engine::GameObject* again = driver.Find(ui::PanelID::EOR, "Card/Buttons/PlayAgain");
        if (first->IsDead() && again && driver.WouldReceiveTap(*again)) driver.Tap(*again);
        Frames(1);
    }
    ASSERT_FALSE(first) << "the round did not end in " << kRoundFrameLimit << " frames";
    Frames(1);  // the next round starts a frame after the last one is freed
    ASSERT_GT(earned.coinsCollected, 0) << "the bot collected nothing: the test shows nothing";
    EXPECT_EQ(round().stats.coinsCollected, 0) << "the new round counts from nothing";

    const game::CharacterSave& credited = saveGame().record();
    EXPECT_EQ(credited.coins, earned.coinsCollected);
    EXPECT_EQ(credited.gems, earned.gemsCollected);
    EXPECT_EQ(credited.keys, earned.keysCollected);
    EXPECT_EQ(credited.specialKeys, earned.specialKeysCollected);
    EXPECT_EQ(credited.totalGamesPlayed, 1);

    // A new game on the same data folder reads what was stored.
    RestartOnTheSameData();
    const game::CharacterSave& stored = saveGame().record();
    EXPECT_EQ(stored.coins, earned.coinsCollected);
    EXPECT_EQ(stored.gems, earned.gemsCollected);
    EXPECT_EQ(stored.totalGamesPlayed, 1);
}

TEST(TwoGames, EachWorldKeepsItsOwnRoundSaveAndSession) {
    testsupport::TempDataDir dirA("worlds-a");
    testsupport::TempDataDir dirB("worlds-b");
    auto a = testsupport::MakeHeadlessGame(dirA.path(), 1);
    auto b = testsupport::MakeHeadlessGame(dirB.path(), 1);
    ASSERT_TRUE(a->Init());
    ASSERT_TRUE(b->Init());
    for (app::GameApp* game : {a.get(), b.get()})
        ASSERT_TRUE(game->world().GetService<engine::Assets>()->LoadScene("Game"));

    game::Session& sa = *game::Session::Of(a->world());
    game::Session& sb = *game::Session::Of(b->world());
    ASSERT_TRUE(sa.gameLogic);
    ASSERT_TRUE(sb.gameLogic);
    EXPECT_NE(sa.gameLogic.Get(), sb.gameLogic.Get());

    // Game A plays a round (a new player goes from loading straight in);
    // game B stays in its menu.
    sa.gameLogic->BeginLoad();
    for (int i = 0; i < 6000 && !sa.character(); ++i) a->world().Tick(1.0f / 60);
    ASSERT_NE(sa.character(), nullptr);
    EXPECT_EQ(sb.character(), nullptr);
    EXPECT_FALSE(sb.kitManager);

    game::Round::Of(a->world())->stats.coinsCollected = 40;
    EXPECT_EQ(game::Round::Of(b->world())->stats.coinsCollected, 0);

    auto& saveA = *a->world().GetService<game::SaveGame>();
    auto& saveB = *b->world().GetService<game::SaveGame>();
    saveA.record().coins = 123;
    ASSERT_TRUE(saveA.Save());
    saveB.Load();
    EXPECT_EQ(saveB.record().coins, 0);

    a->world().SetRunSwitch(false);
    EXPECT_TRUE(b->world().runSwitch());
}

}  // namespace
}  // namespace sessiontest

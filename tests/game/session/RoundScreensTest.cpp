// The screens that close or interrupt a round, on the real game scene and
// the home level: the continue countdown and its coin continue, the
// end-of-round count-up and its one credit, the pause screen's frozen time.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/RectTransform.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/progression/SaveGame.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"
#include "ui/screens/ContinuePanel.h"
#include "ui/screens/EorPanel.h"
#include "ui/screens/PausePanel.h"

namespace sessiontest {
namespace {

class RoundScreensTest : public SessionFixture {
protected:
    game::Character& Round() {
        StartApp(7, 4);
        LoadGameScene();
        logic = session().gameLogic.Get();
        logic->onRoundOverWithoutScreens = [](game::PanelID) {};
        logic->BeginLoad();
        FramesUntilLoaded([&] { return !logic->isLoading(); });
        logic->StartGame();
        Frames(10);
        return *session().character();
    }
    // A screen object, switched off until the test shows it.
    template <typename T>
    T& Screen(const char* name) {
        engine::GameObject& go = world().CreateGameObject(name);
        go.SetActive(false);
        return go.AddComponent<T>();
    }
    engine::ui::Text& Label(const char* name) {
        return world().CreateGameObject(name).AddComponent<engine::ui::Text>();
    }
    game::GameLogic* logic = nullptr;
};

TEST_F(RoundScreensTest, TheContinueCountdownFallsThroughOnceAndTheCoinButtonFollowsTheCoins) {
    game::Character& c = Round();
    game::SaveGame& save = *world().GetService<game::SaveGame>();
    auto& panel = Screen<ui::ContinuePanel>("Continue");
    auto& price = Label("Price");
    auto& button = world().CreateGameObject("Buy").AddComponent<engine::ui::Button>();
    panel.continueButtonText = &price;
    panel.continueButton = &button;
    panel.continuePanelTimer = 0.5f;

    save.record().coins = 40;
    round().stats.coinsCollected = 59;
    panel.gameObject().SetActive(true);
    EXPECT_EQ(price.text(), "100");
    EXPECT_FALSE(button.interactable()) << "99 coins in all";
    panel.gameObject().SetActive(false);
    round().stats.coinsCollected = 60;
    panel.gameObject().SetActive(true);
    EXPECT_TRUE(button.interactable());

    c.TakeDamage(c.maxHealth(), false);
    Frames(3);
    ASSERT_TRUE(c.IsDead());
    panel.BuyContinue();
    EXPECT_FALSE(c.IsDead());
    EXPECT_TRUE(c.hasContinued());
    EXPECT_EQ(save.record().coins, 0);
    EXPECT_EQ(round().stats.coinsCollected, 0);

    // Left alone, the countdown switches once, a little after its length;
    // an advertisement continue under way holds it.
    panel.gameObject().SetActive(false);
    panel.gameObject().SetActive(true);
    panel.continuing = true;
    Frames(60);
    EXPECT_FALSE(panel.transitioned);
    EXPECT_FLOAT_EQ(panel.currentTime, 0);
    panel.continuing = false;
    Frames(29);
    EXPECT_FALSE(panel.transitioned);
    Frames(3);
    EXPECT_TRUE(panel.transitioned);
    EXPECT_TRUE(world().runSwitch());
}

TEST_F(RoundScreensTest, TheEndOfRoundCountsUpInTurnAndCreditsTheRoundOnceWhenLeft) {
    struct Count {
        float elapsed, delay, length;
        int end, shown;
    };
    for (const Count& k : {Count{0.5f, 1, 1, 80, 0}, Count{1.5f, 1, 1, 80, 40}, Count{1.99f, 1, 1, 3, 2},
                           Count{2.0f, 1, 1, 3, 3}, Count{9, 1, 1, 3, 3}, Count{1.1f, 1, 0, 7, 7},
                           Count{3, 1, 1, 0, 0}})
        EXPECT_EQ(ui::EorPanel::CountedValue(k.elapsed, k.delay, k.length, k.end), k.shown)
            << k.elapsed << " s, delay " << k.delay;

    Round();
    game::SaveGame& save = *world().GetService<game::SaveGame>();
    const game::CharacterSave before = save.record();
    round().stats = {};
    round().stats.distance = 42;
    round().stats.coinsCollected = 130;
    round().stats.gemsCollected = 4;
    round().stats.keysCollected = 1;
    auto& panel = Screen<ui::EorPanel>("EOR");
    auto& distance = Label("Distance");
    auto& coins = Label("Coins");
    auto& special = Label("Special");
    panel.textDistance = &distance;
    panel.textTotalCoins = &coins;
    panel.textTotalSpecialKeys = &special;
    panel.countingTime = 0.25f;
    panel.delayBetweenCounts = 0.1f;
    panel.gameObject().SetActive(true);
    EXPECT_EQ(distance.text(), "0");
    Frames(6);  // 0.1 s: nothing counts yet
    EXPECT_EQ(distance.text(), "0");
    EXPECT_EQ(coins.text(), "0");
    Frames(18);  // 0.4 s: the distance is counting, the coins wait their turn
    EXPECT_GT(std::stoi(distance.text()), 0);
    EXPECT_LT(std::stoi(distance.text()), 42);
    EXPECT_EQ(coins.text(), "0");
    FramesUntil([&] { return panel.countingDone(); }, 200);
    EXPECT_EQ(distance.text(), "42");
    EXPECT_EQ(coins.text(), "130");
    EXPECT_EQ(special.text(), "0");

    panel.RestartGame();
    panel.RestartGame();  // a second tap lands on the next round: it has earned nothing
    EXPECT_EQ(save.record().coins, before.coins + 130);
    EXPECT_EQ(save.record().gems, before.gems + 4);
    EXPECT_EQ(save.record().keys, before.keys + 1);
    EXPECT_EQ(save.record().totalGamesPlayed, before.totalGamesPlayed + 2);
    ASSERT_TRUE(session().character()) << "the next round of the level is running";
}

TEST_F(RoundScreensTest, PauseFreezesGameTimeAndShowsTheEquippedPowersInOrder) {
    Round();
    auto& panel = Screen<ui::PausePanel>("Pause");
    std::vector<engine::ui::Image*> icons;
    for (const char* name : {"Slot0", "Slot1", "Slot2"}) {
        engine::GameObject& slot = world().CreateGameObject(name);
        slot.AddComponent<engine::ui::Image>();
        engine::GameObject& icon = world().CreateGameObject(std::string(name) + "Icon", &slot.transform());
        icons.push_back(&icon.AddComponent<engine::ui::Image>());
        panel.superPowerIcons.emplace_back(icons.back());
    }
    round().loadout.EquipPowerup(game::PowerupType::ExtraHeart);
    round().loadout.EquipPowerup(game::PowerupType::CanTakeFirstHit);

    const engine::Vec3 before = session().character()->transform().position();
    panel.gameObject().SetActive(true);
    EXPECT_EQ(world().time().timeScale(), 0);
    EXPECT_TRUE(icons[0]->gameObject().activeSelf());
    EXPECT_TRUE(icons[1]->gameObject().activeSelf());
    EXPECT_FALSE(icons[2]->gameObject().activeSelf());
    input().PressKey(engine::KeyCode::Space);
    Frames(30);
    EXPECT_EQ(session().character()->transform().position(), before) << "no hop while paused";
    panel.gameObject().SetActive(false);
    EXPECT_EQ(world().time().timeScale(), 1);
}

TEST_F(RoundScreensTest, TheShippedScreenTemplatesWireTheirParts) {
    Round();
    engine::Assets& assets = *world().GetService<engine::Assets>();
    auto make = [&](const char* path) -> engine::GameObject& {
        auto tpl = assets.LoadTemplate(path);
        EXPECT_TRUE(tpl) << path;
        engine::GameObject* go = tpl ? assets.Instantiate(*tpl, {0, 0, 0}) : nullptr;
        EXPECT_TRUE(go) << path;
        return go ? *go : world().CreateGameObject("missing");
    };
    auto* cont = make("UI/Screens/Continue").GetComponent<ui::ContinuePanel>();
    ASSERT_TRUE(cont);
    EXPECT_TRUE(cont->fillImage && cont->continueButton && cont->continueAdsButton && cont->continueButtonText);
    auto* eor = make("UI/Screens/EOR").GetComponent<ui::EorPanel>();
    ASSERT_TRUE(eor);
    EXPECT_TRUE(eor->textDistance && eor->textTotalCoins && eor->textTotalGems && eor->textTotalKeys &&
                eor->textTotalSpecialKeys);
    auto* pause = make("UI/Screens/Pause").GetComponent<ui::PausePanel>();
    ASSERT_TRUE(pause);
    ASSERT_EQ(pause->superPowerIcons.size(), 3u);
    for (const auto& icon : pause->superPowerIcons) EXPECT_TRUE(icon);
}

}  // namespace
}  // namespace sessiontest

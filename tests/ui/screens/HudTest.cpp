// The HUD over a live round on the home level: its numbers follow the
// round's counters (coins, a chest of gems, milestones), its strip carries
// one marker per goal and scrolls a step per hop, its hearts follow the
// character, its touch buttons drive the character on touch-down in every
// layout, and the screen's thirds stop standing in for them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/character/Character.h"
#include "game/level/Pickup.h"
#include "game/level/Round.h"
#include "game/progression/GameTables.h"
#include "game/progression/SaveGame.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"
#include "engine/assets/Assets.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"
#include "ui/framework/UiDriver.h"
#include "ui/screens/HeartDisplay.h"
#include "ui/screens/HudButton.h"
#include "ui/screens/HudPanel.h"
#include "ui/screens/MilestoneUIElement.h"

namespace {

using ui::PanelID;

class HudTest : public ::testing::Test {
protected:
    // The game scene with a round of the home level under the HUD.
    void StartRound(int hudLayout = 0) {
        m_app = testsupport::MakeHeadlessGame(m_data.path(), 7);
        ASSERT_TRUE(m_app->Init());
        world().GetService<game::SaveGame>()->record().hudLayout = hudLayout;
        ASSERT_TRUE(world().GetService<engine::Assets>()->LoadScene("Game"));
        logic = game::Session::Of(world())->gameLogic.Get();
        ASSERT_NE(logic, nullptr);
        logic->BeginLoad();
        for (int i = 0; i < 2000 && logic->isLoading(); ++i) world().Tick(0);
        ASSERT_FALSE(logic->isLoading());
        ui::PanelManager::Of(world())->EnableOnlyScreen(PanelID::HUD);
        logic->StartGame();
        Frames(40);
        ASSERT_NE(character(), nullptr);
        hud = ui::PanelManager::Of(world())->panel(PanelID::HUD)->gameObject().GetComponent<ui::HudPanel>();
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override { m_app.reset(); }
    engine::World& world() { return m_app->world(); }
    game::Round& round() { return *game::Round::Of(world()); }
    game::Character* character() { return game::Session::Of(world())->character(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Tick(1.0f / 60);
    }
    std::string Shown(const engine::Handle<engine::ui::Text>& t) { return t ? t->text() : "<none>"; }
    void HopAndLand() {
        const int before = round().stats.distance;
        character()->TriggerHop();
        for (int i = 0; i < 120 && round().stats.distance == before; ++i) Frames(1);
        Frames(2);
    }

    testsupport::TempDataDir m_data{"hud"};
    std::unique_ptr<app::GameApp> m_app;
    game::GameLogic* logic = nullptr;
    ui::HudPanel* hud = nullptr;
};

TEST_F(HudTest, TheNumbersFollowTheRoundsCountersAndTheStripItsGoals) {
    StartRound();
    const auto& goals = world().GetService<game::GameTables>()->milestones;
    ASSERT_FALSE(goals.empty());
    ASSERT_EQ(hud->milestoneUIElements().size(), goals.size()) << "one marker per goal";
    EXPECT_FALSE(hud->rewardElement->gameObject().activeSelf()) << "the template hides again";
    // Each marker writes into its own parts: its goal's distance, sitting
    // that many steps along the strip.
    for (size_t i = 0; i < goals.size(); ++i) {
        ui::MilestoneUIElement& marker = *hud->milestoneUIElements()[i];
        ASSERT_TRUE(marker.stepText);
        EXPECT_EQ(&marker.stepText->gameObject().transform().parent()->gameObject(), &marker.gameObject());
        EXPECT_EQ(marker.stepText->text(), std::to_string(goals[i].stepCount));
        EXPECT_FLOAT_EQ(marker.transform().localPosition().x,
                        hud->rewardElement->transform().localPosition().x +
                            static_cast<float>(hud->stepSizeInPixels * goals[i].stepCount));
    }
    const float startX = hud->currentMilestonePosition().x;

    // Coins picked up, a chest of gems and a giant orb: what gameplay tells
    // the round reaches the HUD's labels.
    round().stats.coinsCollected += 7;
    round().events.CoinsChanged(round().stats.coinsCollected);
    round().stats.gemsCollected += 3;
    round().events.GemsChanged(round().stats.gemsCollected);
    EXPECT_EQ(Shown(hud->coinText), std::to_string(round().stats.coinsCollected));
    EXPECT_EQ(Shown(hud->gemText), std::to_string(round().stats.gemsCollected));

    // Hops scroll the strip one step each and the score follows the landing.
    HopAndLand();
    HopAndLand();
    EXPECT_EQ(Shown(hud->scoreText), std::to_string(round().stats.distance));
    // (A landing may leave the last step's progress a hair past one hop.)
    EXPECT_NEAR(startX - hud->currentMilestonePosition().x,
                static_cast<float>(hud->stepSizeInPixels * round().stats.distance), 0.05f * hud->stepSizeInPixels);

    // The home level's first goal pays coins at 10 hops: the label shows
    // the new total and its marker plays its goal.
    const int coins = round().stats.coinsCollected;
    character()->CheckForMilestone(goals.front().stepCount);
    EXPECT_GT(round().stats.coinsCollected, coins);
    EXPECT_EQ(Shown(hud->coinText), std::to_string(round().stats.coinsCollected));
    EXPECT_TRUE(hud->milestoneUIElements().front()->reached());

    // Hearts follow the character's health within a frame.
    auto* hearts = hud->gameObject().GetComponentInChildren<ui::HeartDisplay>(true);
    ASSERT_NE(hearts, nullptr);
    Frames(1);
    EXPECT_EQ(hearts->shownHealth(), character()->currentHealth());
    character()->TakeDamage(1, false);
    Frames(1);
    EXPECT_EQ(hearts->shownHealth(), character()->currentHealth());
}

TEST_F(HudTest, AGoalReachedInAnEarlierRoundShowsAsDoneAtTheNextStart) {
    StartRound();
    auto& goals = world().GetService<game::GameTables>()->milestones;
    // Find a key or level goal: reached once, it pays nothing more.
    size_t once = goals.size();
    for (size_t i = 0; i < goals.size(); ++i)
        if (goals[i].reward == game::MilestoneReward::StandardKey || goals[i].reward == game::MilestoneReward::LevelUnlock) once = i;
    ASSERT_LT(once, goals.size()) << "the home table has a key or level goal";
    goals[once].timesAchieved = 1;
    goals[once].completed = false;
    hud->SpawnMilestones();
    EXPECT_TRUE(goals[once].completed);
    EXPECT_TRUE(hud->milestoneUIElements()[once]->reached());
    EXPECT_FALSE(hud->milestoneUIElements().front()->reached());
}

// What the level pays tells the HUD at once: a coin, a chest of gems (kept
// by a super power, whose banner then shows) and a giant orb.
TEST_F(HudTest, PickupsTellTheHudAndAPowerThatKeptAChestShowsItsBanner) {
    StartRound();
    round().loadout.EquipPowerup(game::PowerupType::ChestsMoreFrequent);
    engine::Assets& assets = *world().GetService<engine::Assets>();
    auto make = [&](const char* path) -> game::Pickup& {
        auto tpl = assets.LoadTemplate(path);
        EXPECT_TRUE(tpl) << path;
        // Right on the character, so the next physics step touches it.
        engine::GameObject* go = assets.Instantiate(*tpl, character()->transform().position() + engine::Vec3{0, 0.5f, 0});
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<game::Pickup>();
    };
    auto* banner = hud->superpowerPanel.Get();
    ASSERT_NE(banner, nullptr);
    banner->SetActive(false);

    game::Pickup* pickups[] = {&make("Kits/Pickups/Coin"), &make("Kits/Pickups/Chest_Gems"), &make("Kits/Pickups/Giant")};
    for (int i = 0; i < 30 && !(pickups[0]->collected && pickups[1]->collected && pickups[2]->collected); ++i) Frames(1);
    for (game::Pickup* p : pickups) EXPECT_TRUE(p->collected) << p->gameObject().name();
    EXPECT_GT(round().stats.coinsCollected, 0);
    EXPECT_GT(round().stats.gemsCollected, 0);
    EXPECT_TRUE(character()->IsHuge());
    EXPECT_EQ(Shown(hud->coinText), std::to_string(round().stats.coinsCollected));
    EXPECT_EQ(Shown(hud->gemText), std::to_string(round().stats.gemsCollected));
    EXPECT_TRUE(banner->activeSelf()) << "the chest was kept by ChestsMoreFrequent";
}

// Each layout's buttons, pressed through the interface as a finger would.
TEST_F(HudTest, EveryLayoutsButtonsActOnTouchDownAndTheThirdsStandAside) {
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        StartRound(layout);
        ASSERT_EQ(hud->hudLayouts.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(hud->hudLayouts[static_cast<size_t>(i)]->activeSelf(), i == layout);
        EXPECT_TRUE(round().touchButtonsShown);

        ui::HudButton* hop = nullptr;
        for (auto* b : hud->hudLayouts[static_cast<size_t>(layout)]->GetComponentsInChildren<ui::HudButton>())
            if (b->type == ui::HudButtonType::Hop) hop = b;
        ASSERT_NE(hop, nullptr);
        ui::UiDriver driver(world());
        ASSERT_TRUE(driver.WouldReceiveTap(hop->gameObject()));
        // Down only: the hop starts before the finger lifts.
        const auto centre = driver.Centre(hop->gameObject());
        ASSERT_TRUE(centre);
        const engine::Vec2 at = *centre;
        engine::ScriptedInputSource* source = m_app->scriptedInput();
        ASSERT_NE(source, nullptr);
        source->Press(0, at);
        Frames(2);
        EXPECT_TRUE(character()->isHopping());
        source->Release(0, at);
        Frames(90);

        // A touch on the right third, away from every button, no longer hops.
        const int distance = round().stats.distance;
        source->Press(1, {1000, 360});
        Frames(2);
        source->Release(1, {1000, 360});
        Frames(60);
        EXPECT_EQ(round().stats.distance, distance);
        m_app.reset();
    }
}

}  // namespace

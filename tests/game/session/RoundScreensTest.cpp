// The screens that close or interrupt a round, on the real game scene and
// the home level: the continue countdown and its coin continue, the
// end-of-round count-up and its one credit, the pause screen's frozen time;
// and whole round ends on the shipped screens, answered by taps.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "SessionFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/RectTransform.h"
#include "game/character/Character.h"
#include "game/level/Pickup.h"
#include "game/level/Round.h"
#include "game/level/Slime.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"
#include "game/progression/SaveGame.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"
#include "ui/screens/ContinuePanel.h"
#include "ui/screens/EorPanel.h"
#include "ui/screens/PausePanel.h"
#include "services/AdManager.h"
#include "support/HeadlessGame.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"
#include "ui/framework/UiDriver.h"

namespace sessiontest {
namespace {

// These tests start a real round but build the screens by hand, wiring only the parts a test
// needs. The order is the same throughout: Round loads the scene and starts play, a screen is
// created switched off, its fields are set, and switching it on shows it. The tests then call the
// screen's methods directly, so no tap or screen animation is involved. Whole round ends through
// the shipped screens are left to the fixture further down.
class RoundScreensTest : public SessionFixture {
protected:
    // Loads the level, starts play and returns the running character. The reference is good until
    // the next round replaces that character. The 4 puts the player past the forced tutorial
    // stages, so the round starts when StartGame is called.
    game::Character& Round() {
        StartApp(7, 4);
        LoadGameScene();
        logic = session().gameLogic.Get();
        // An empty handler, set before the round begins, so that the end of a round without
        // screens leaves the game as it is for the test to look at.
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
        // The object is switched off before the component is added, so the screen does not run its
        // showing code until the test has filled in its fields.
        engine::GameObject& go = world().CreateGameObject(name);
        go.SetActive(false);
        return go.AddComponent<T>();
    }
    engine::ui::Text& Label(const char* name) {
        return world().CreateGameObject(name).AddComponent<engine::ui::Text>();
    }
    // Set by Round and null before it; owned by the scene.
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

    // 40 saved and 59 collected make 99, one short of the price of 100. Raising the round's coins
    // to 60 makes exactly 100, which must be enough.
    save.record().coins = 40;
    round().stats.coinsCollected = 59;
    panel.gameObject().SetActive(true);
    EXPECT_EQ(price.text(), "100");
    EXPECT_FALSE(button.interactable()) << "99 coins in all";
    // The screen is hidden and shown again because the button's state is looked at afresh on
    // showing.
    panel.gameObject().SetActive(false);
    round().stats.coinsCollected = 60;
    panel.gameObject().SetActive(true);
    EXPECT_TRUE(button.interactable());

    c.TakeDamage(c.maxHealth(), false);
    Frames(3);
    ASSERT_TRUE(c.IsDead());
    // The round's 60 coins go to the save first, making 100, and then the price is paid. Both
    // balances therefore end at zero.
    panel.BuyContinue();
    EXPECT_FALSE(c.IsDead());
    EXPECT_TRUE(c.hasContinued());
    EXPECT_EQ(save.record().coins, 0);
    EXPECT_EQ(round().stats.coinsCollected, 0);

    // Left alone, the countdown switches once, a little after its length;
    // an advertisement continue under way holds it.
    panel.gameObject().SetActive(false);
    // Showing the screen again starts a new countdown, free of what the earlier showings did.
    panel.gameObject().SetActive(true);
    panel.continuing = true;
    // 60 frames are 1 s, twice the length of the countdown, yet the time stays at zero because a
    // continue is under way.
    Frames(60);
    EXPECT_FALSE(panel.transitioned);
    EXPECT_FLOAT_EQ(panel.currentTime, 0);
    panel.continuing = false;
    // 29 frames are about 0.48 s, just under the 0.5 s limit. The 3 frames after them bring it to
    // about 0.53 s, just past it.
    Frames(29);
    EXPECT_FALSE(panel.transitioned);
    Frames(3);
    EXPECT_TRUE(panel.transitioned);
    EXPECT_TRUE(world().runSwitch());
}

TEST_F(RoundScreensTest, TheEndOfRoundCountsUpInTurnAndCreditsTheRoundOnceWhenLeft) {
    // One sample of the counting rule: time since the start, wait before the count, its length,
    // the final value and the number that must be shown.
    struct Count {
        float elapsed, delay, length;
        int end, shown;
    };
    // Halfway through its second, 80 shows 40. At 1.99 s a count to 3 stands at 2.97 and shows 2,
    // so it is cut down and not rounded. Past the end it holds the final value, and a length of 0
    // jumps straight to it.
    for (const Count& k : {Count{0.5f, 1, 1, 80, 0}, Count{1.5f, 1, 1, 80, 40}, Count{1.99f, 1, 1, 3, 2},
                           Count{2.0f, 1, 1, 3, 3}, Count{9, 1, 1, 3, 3}, Count{1.1f, 1, 0, 7, 7},
                           Count{3, 1, 1, 0, 0}})
        EXPECT_EQ(ui::EorPanel::CountedValue(k.elapsed, k.delay, k.length, k.end), k.shown)
            << k.elapsed << " s, delay " << k.delay;

    Round();
    game::SaveGame& save = *world().GetService<game::SaveGame>();
    // A copy, not a reference, since the record changes when the round is credited and the checks
    // need the old values.
    const game::CharacterSave before = save.record();
    // Clears what the character may have gathered in the frames Round ran, so that the numbers
    // below are the whole of the round.
    round().stats = {};
    round().stats.distance = 42;
    round().stats.coinsCollected = 130;
    round().stats.gemsCollected = 4;
    round().stats.keysCollected = 1;
    auto& panel = Screen<ui::EorPanel>("EOR");
    auto& distance = Label("Distance");
    auto& coins = Label("Coins");
    auto& special = Label("Special");
    // The labels for gems and keys stay unset. The count-up still finishes without them, and both
    // are still credited when the round is left.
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
    // Strictly between nothing and the full 42 shows a count in progress, without tying the test
    // to one exact frame.
    EXPECT_GT(std::stoi(distance.text()), 0);
    EXPECT_LT(std::stoi(distance.text()), 42);
    EXPECT_EQ(coins.text(), "0");
    FramesUntil([&] { return panel.countingDone(); }, 200);
    EXPECT_EQ(distance.text(), "42");
    EXPECT_EQ(coins.text(), "130");
    EXPECT_EQ(special.text(), "0");

    panel.RestartGame();
    Frames(1);  // the next round starts a frame after the last one is freed
    panel.RestartGame();  // a second tap lands on the next round: it has earned nothing
    Frames(1);
    EXPECT_EQ(save.record().coins, before.coins + 130);
    EXPECT_EQ(save.record().gems, before.gems + 4);
    EXPECT_EQ(save.record().keys, before.keys + 1);
    // The takings are added once, but both restarts count as games played: the second one leaves a
    // round that was running, though it had earned nothing.
    EXPECT_EQ(save.record().totalGamesPlayed, before.totalGamesPlayed + 2);
    ASSERT_TRUE(session().character()) << "the next round of the level is running";
}

TEST_F(RoundScreensTest, PauseFreezesGameTimeAndShowsTheEquippedPowersInOrder) {
    Round();
    auto& panel = Screen<ui::PausePanel>("Pause");
    std::vector<engine::ui::Image*> icons;
    // Each slot has an image of its own with the icon as a child. The panel is given the icon, so
    // an unused slot can stay while its icon is hidden.
    for (const char* name : {"Slot0", "Slot1", "Slot2"}) {
        engine::GameObject& slot = world().CreateGameObject(name);
        slot.AddComponent<engine::ui::Image>();
        engine::GameObject& icon = world().CreateGameObject(std::string(name) + "Icon", &slot.transform());
        icons.push_back(&icon.AddComponent<engine::ui::Image>());
        panel.superPowerIcons.emplace_back(icons.back());
    }
    // Two powers for three slots: the first two icons must be on and the third off.
    round().loadout.EquipPowerup(game::PowerupType::ExtraHeart);
    round().loadout.EquipPowerup(game::PowerupType::CanTakeFirstHit);

    const engine::Vec3 before = session().character()->transform().position();
    // The slime far below its target, so it would be closing in.
    game::Slime& slime = *round().slime;
    slime.currentPos.y -= 3;
    const float slimeBefore = slime.currentPos.y;
    // Showing the panel stops the time at once, with no frame in between; hiding it below brings
    // the scale back to 1 in the same way.
    panel.gameObject().SetActive(true);
    EXPECT_EQ(world().time().timeScale(), 0);
    EXPECT_TRUE(icons[0]->gameObject().activeSelf());
    EXPECT_TRUE(icons[1]->gameObject().activeSelf());
    EXPECT_FALSE(icons[2]->gameObject().activeSelf());
    // Space would normally make the character hop, so an unchanged position after 30 frames shows
    // that the pause holds back input as well as movement.
    input().PressKey(engine::KeyCode::Space);
    Frames(30);
    EXPECT_EQ(session().character()->transform().position(), before) << "no hop while paused";
    EXPECT_EQ(slime.currentPos.y, slimeBefore) << "the slime holds while paused";
    panel.gameObject().SetActive(false);
    EXPECT_EQ(world().time().timeScale(), 1);
}

TEST_F(RoundScreensTest, TheShippedScreenTemplatesWireTheirParts) {
    Round();
    engine::Assets& assets = *world().GetService<engine::Assets>();
    // Loads a template and makes an object from it. On failure the check is recorded and an empty
    // object is returned, so the component lookup finds nothing and the assertion after it stops
    // the test instead of a null being used.
    auto make = [&](const char* path) -> engine::GameObject& {
        auto tpl = assets.LoadTemplate(path);
        EXPECT_TRUE(tpl) << path;
        engine::GameObject* go = tpl ? assets.Instantiate(*tpl, {0, 0, 0}) : nullptr;
        EXPECT_TRUE(go) << path;
        return go ? *go : world().CreateGameObject("missing");
    };
    auto* cont = make("UI/Screens/Continue").GetComponent<ui::ContinuePanel>();
    ASSERT_TRUE(cont);
    // Only the wiring is checked: a part that is renamed or removed in a template would leave its
    // reference empty here.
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

// Rounds whose deaths reach the shipped continue and end-of-round screens,
// answered by tapping their buttons. The game's ad network is replaced by one
// that behaves as told (or stays switched off) and answers at once.
class RoundEndTest : public SessionFixture {
protected:
    using Behaviour = services::AdManager::Behaviour;
    // How the ad network behaves in a test, and how long a shown ad runs before it gives its
    // reward; zero gives it at once.
    struct Ads {
        Behaviour behaviour;
        std::chrono::milliseconds rewardAfter{0};
    };

    // Starts a fresh game and a round in it. The network is restarted and settled before the scene
    // loads, so the game meets it in its final state. The saved coins are set last, after play has
    // begun. Without the second argument the network stays as the game set it up.
    game::Character& Round(int savedCoins, std::optional<Ads> ads = std::nullopt) {
        StartApp(7, 4);
        if (ads) {
            // The game's network started over, switched on, answering at once.
            services::AdManager::Of(world())->Restart(app().dataDir(), {ads->behaviour, {}, {}, ads->rewardAfter}, true);
            Settle();
        }
        LoadGameScene();
        game::GameLogic& logic = *session().gameLogic;
        logic.BeginLoad();
        FramesUntilLoaded([&] { return !logic.isLoading(); });
        logic.StartGame();
        Frames(10);
        saveGame().record().coins = savedCoins;
        return *session().character();
    }
    // Real time, no frames: until the network owes the game nothing.
    void Settle() {
        // The network answers in real time, so running frames would not help; the loop gives way
        // to other threads and gives up after 10 s. The assertion leaves only this helper, and the
        // calling test goes on with the failure recorded.
        services::AdManager* ads = services::AdManager::Of(world());
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ads->settled() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        ASSERT_TRUE(ads->settled());
    }
    bool Shown(ui::PanelID screen) { return ui::PanelManager::Of(world())->IsScreenEnabled(screen); }
    // Dies, and runs until one of the round-end screens is up; which one.
    ui::PanelID Die(game::Character& c) {
        // Damage equal to the full health kills in one blow. Up to 600 frames, 10 s, are allowed
        // for a screen to come up.
        c.TakeDamage(c.maxHealth(), false);
        FramesUntil([&] { return Shown(ui::PanelID::Continue) || Shown(ui::PanelID::EOR); }, 600);
        EXPECT_TRUE(c.IsDead());
        return Shown(ui::PanelID::Continue) ? ui::PanelID::Continue : ui::PanelID::EOR;
    }
    // Taps the button once it can take the tap (a screen's entry runs
    // first), and runs frames until `done` (the button's press animation
    // plays before its action); false if that never comes.
    template <typename Pred>
    bool Tap(ui::PanelID screen, const char* path, Pred done) {
        // Finds the button, waits until it can be hit, taps it and waits for the result. The two
        // waits have their own limit of 120 frames, so a covered button and a button that does
        // nothing both end in false instead of a hang.
        ui::UiDriver driver = Driver();
        engine::GameObject* button = driver.Find(screen, path);
        if (!button) return false;
        FramesUntil([&] { return driver.WouldReceiveTap(*button); }, 120);
        // Asked again because the wait above also ends when its frames run out.
        if (!driver.WouldReceiveTap(*button)) return false;
        driver.Tap(*button);
        FramesUntil(done, 120);
        return done();
    }
    ui::EorPanel& Eor() {
        // Follows the panel pointer without a check, so call it only once the end-of-round screen
        // has been made.
        return *ui::PanelManager::Of(world())->panel(ui::PanelID::EOR)->gameObject().GetComponent<ui::EorPanel>();
    }

    // The driver of the game now running (each Round starts a new one).
    ui::UiDriver Driver() { return ui::UiDriver(world()); }

private:
};

TEST_F(RoundEndTest, ACoinContinueThenASecondDeathEndsTheRoundAndPlayAgainCreditsIt) {
    // The saved 150 and the 30 collected make 180, and 180 less the price of 100 leaves the 80
    // checked below.
    game::Character& c = Round(150);
    round().stats.coinsCollected = 30;
    ASSERT_EQ(Die(c), ui::PanelID::Continue) << "150 saved and 30 collected buy a continue";
    ASSERT_TRUE(Tap(ui::PanelID::Continue, "Card/Buttons/Buy", [&] { return !c.IsDead(); }));
    EXPECT_FALSE(c.IsDead());
    EXPECT_TRUE(c.hasContinued());
    EXPECT_EQ(saveGame().record().coins, 80) << "the round's 30 banked, then the price of 100 paid";
    EXPECT_EQ(round().stats.coinsCollected, 0);
    FramesUntil([&] { return !Shown(ui::PanelID::Continue); }, 120);
    EXPECT_TRUE(Shown(ui::PanelID::HUD));

    // New takings for the second life. The first 30 were banked by the continue, so only these 25
    // may be credited at the end.
    round().stats.coinsCollected = 25;
    round().stats.gemsCollected = 2;
    // Read before the death so that the checks measure what this round adds and not what the save
    // held already.
    const int gemsBefore = saveGame().record().gems;
    const int gamesBefore = saveGame().record().totalGamesPlayed;
    ASSERT_EQ(Die(c), ui::PanelID::EOR) << "the one continue is used";
    EXPECT_FALSE(Shown(ui::PanelID::Continue));
    FramesUntil([&] { return Eor().countingDone(); }, 600);
    ASSERT_TRUE(Eor().countingDone());
    EXPECT_EQ(Eor().textTotalCoins->text(), "25");
    EXPECT_EQ(saveGame().record().coins, 80) << "nothing is credited before the player leaves";

    // The handle turns empty when the old character is freed. Waiting for that, and for a new
    // character, makes sure that the next round has really begun before the save is read.
    engine::Handle<game::Character> old = &c;
    ASSERT_TRUE(Tap(ui::PanelID::EOR, "Card/Buttons/PlayAgain", [&] { return !old && session().character(); }));
    EXPECT_EQ(saveGame().record().coins, 80 + 25);
    EXPECT_EQ(saveGame().record().gems, gemsBefore + 2);
    EXPECT_EQ(saveGame().record().totalGamesPlayed, gamesBefore + 1);
    ASSERT_TRUE(session().character());
    EXPECT_NE(session().character(), old.Get()) << "play again starts the next round";
    EXPECT_FALSE(session().character()->hasContinued());
    FramesUntil([&] { return !Shown(ui::PanelID::EOR); }, 120);
    EXPECT_TRUE(Shown(ui::PanelID::HUD));
    // The stored save holds the credit.
    RestartOnTheSameData();
    // 80 and 25 make 105, read back by a new game from the stored data and not from memory.
    EXPECT_EQ(saveGame().record().coins, 105);
}

TEST_F(RoundEndTest, TooFewCoinsAndNoAdGoStraightToTheEndOfRound) {
    // 40 and 59 make 99, one short of the price, and no ad network is asked for, so there is
    // nothing to offer on a continue screen.
    game::Character& c = Round(40);
    round().stats.coinsCollected = 59;
    // Noted on each frame, because a continue screen that came up only briefly would be gone by
    // the time the other screen is shown.
    bool continueSeen = false;
    c.TakeDamage(c.maxHealth(), false);
    FramesUntil([&] {
        continueSeen = continueSeen || Shown(ui::PanelID::Continue);
        return Shown(ui::PanelID::EOR);
    }, 600);
    EXPECT_TRUE(Shown(ui::PanelID::EOR));
    EXPECT_FALSE(continueSeen);
}

TEST_F(RoundEndTest, AnAdContinueNeedsTheRewardAndAFailedAdEndsTheRound) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        Ads ads;
        int saved;          // coins in the save (a continue screen without an ad needs 100)
        bool watchShown;    // the ad button is on the continue screen
        bool closeAtOnce;   // the card is closed before its reward
        bool continues;
    };
    // With no coins, the first two rows reach the continue screen only through a loaded ad. In the
    // second the reward is 60 s away, so closing the card comes first. The third has coins enough
    // for the screen to open, but no ad to offer, and its countdown runs out.
    const Case cases[] = {
        {"reward earned", {Behaviour::Ready}, 0, true, false, true},
        {"closed before the reward", {Behaviour::Ready, 60s}, 0, true, true, false},
        {"no ad loads", {Behaviour::Failing}, 150, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        game::Character& c = Round(k.saved, k.ads);
        // Anything picked up since the start is dropped, so the saved coins alone decide whether a
        // continue can be bought.
        round().stats.coinsCollected = 0;
        // Waits for the ad to have loaded or failed before the death, since the continue screen's
        // choices depend on it.
        Settle();
        ASSERT_EQ(Die(c), ui::PanelID::Continue);
        engine::GameObject* watch = Driver().Find(ui::PanelID::Continue, "Card/Buttons/Watch");
        ASSERT_TRUE(watch);
        EXPECT_EQ(watch->activeInHierarchy(), k.watchShown);
        services::AdManager& ads = *services::AdManager::Of(world());
        if (k.watchShown) {
            ASSERT_TRUE(Tap(ui::PanelID::Continue, "Card/Buttons/Watch", [&] { return ads.showing(); }));
            // Settling waits for the reward. The row that closes early skips this, as its reward
            // would come long after the 10 s limit.
            if (!k.closeAtOnce) {
                Settle();
                EXPECT_TRUE(ads.rewardEarned());
            }
            ads.CloseCard();
            Settle();
            // The answer arrives outside the frames; these two let the game take it in before the
            // character is checked.
            Frames(2);
            EXPECT_FALSE(ads.showing());
        }
        // 900 frames, 15 s, leave room for the countdown to run out before the last screen
        // appears.
        if (!k.continues) FramesUntil([&] { return Shown(ui::PanelID::EOR); }, 900);
        EXPECT_EQ(!c.IsDead(), k.continues);
        EXPECT_EQ(c.hasContinued(), k.continues);
        EXPECT_EQ(Shown(ui::PanelID::EOR), !k.continues);
        EXPECT_TRUE(world().runSwitch()) << "the round is never left paused";
        EXPECT_EQ(saveGame().record().coins, k.saved) << "an ad continue costs no coins";
    }
}

TEST_F(RoundEndTest, DoubleCoinsForAWatchedAdCreditsTwiceTheCoinsOnceAndAFailedAdNothing) {
    struct Case {
        const char* name;
        Behaviour behaviour;
        bool rewarded;
        int credited;
    };
    // The same 35 coins are credited as 70 with the ad watched and as 35 without one.
    const Case cases[] = {{"watched", Behaviour::Ready, true, 2 * 35}, {"no ad loads", Behaviour::Failing, false, 35}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        game::Character& c = Round(0, Ads{k.behaviour});
        c.MarkContinued();  // straight to the end of the round
        round().stats.coinsCollected = 35;
        Settle();
        ASSERT_EQ(Die(c), ui::PanelID::EOR);
        engine::GameObject* twice = Driver().Find(ui::PanelID::EOR, "Card/Buttons/DoubleCoins");
        ASSERT_TRUE(twice);
        EXPECT_EQ(twice->activeInHierarchy(), k.rewarded) << "offered only with an ad loaded";
        services::AdManager& ads = *services::AdManager::Of(world());
        if (k.rewarded) {
            ASSERT_TRUE(Tap(ui::PanelID::EOR, "Card/Buttons/DoubleCoins", [&] { return ads.showing(); }));
            Settle();
            ads.CloseCard();
            Settle();
            // Lets the game act on the finished ad, so that the doubling and the hidden button can
            // both be seen.
            Frames(2);
            EXPECT_TRUE(Eor().coinsDoubled());
            EXPECT_FALSE(twice->activeInHierarchy()) << "once per showing";
            // A second press (were the button still there) doubles nothing.
            Eor().DoubleCoins();
            // The same steps as for a real ad follow the direct call, so a second doubling would
            // have had its chance to happen before the total is read.
            Settle();
            ads.CloseCard();
            Settle();
            Frames(2);
        }
        EXPECT_TRUE(world().runSwitch());
        FramesUntil([&] { return Eor().countingDone(); }, 900);
        EXPECT_EQ(Eor().textTotalCoins->text(), std::to_string(k.credited)) << "the count-up starts over";
        engine::Handle<game::Character> old = &c;
        ASSERT_TRUE(Tap(ui::PanelID::EOR, "Card/Buttons/PlayAgain", [&] { return !old; }));
        // The save began at 0, so its balance is the credit itself. It also shows that the doubled
        // amount is what gets stored, not merely what the label says.
        EXPECT_EQ(saveGame().record().coins, k.credited);
    }
}

TEST_F(RoundEndTest, EachRoundAfterPlayAgainLaysAFreshStartKitWhosePickupsRollAgain) {
    game::Character& first = Round(0);
    // The kit manager stays while rounds come and go, so this one reference serves the whole loop;
    // the kits themselves are held by handle because they are replaced.
    game::KitManager& kits = *session().kitManager;
    // Always the start kit with a chest (a 0.6 roll at creation and another
    // when it comes into view).
    kits.startKits.resize(1);
    // The list was cut down to its first entry; this makes sure that the entry left is the kit the
    // chest checks are written for.
    ASSERT_EQ(kits.startKits[0].path(), "Kits/Home/Start_Flat");
    engine::Handle<game::Character> character = &first;
    engine::Handle<game::LevelKit> previous = kits.liveKits[0];
    int shown = 0, missing = 0;
    for (int r = 0; r < 10; ++r) {
        // The loop begins with round 1 already running, so its first pass, r 0, looks at round 2.
        SCOPED_TRACE("round " + std::to_string(r + 2));
        // The player takes every pickup of the start kit before dying.
        for (const auto& pickup : previous->pickups)
            if (game::Pickup* p = pickup.Get()) p->Collect();
        // Zeroed after the pickups are collected, since these may have added coins, and enough of
        // them would open the continue screen.
        saveGame().record().coins = 0;  // too few for a continue
        round().stats.coinsCollected = 0;
        ASSERT_EQ(Die(*character), ui::PanelID::EOR);
        // Waits for the old character to be gone and a new one to be there, so the live kits read
        // next belong to the new round.
        ASSERT_TRUE(Tap(ui::PanelID::EOR, "Card/Buttons/PlayAgain", [&] { return !character && session().character(); }));
        character = session().character();
        ASSERT_TRUE(character);
        game::LevelKit* start = kits.liveKits[0].Get();
        ASSERT_TRUE(start);
        ASSERT_NE(start, previous.Get()) << "the start kit is laid anew";
        for (const auto& pickup : start->pickups) {
            if (const game::Pickup* p = pickup.Get()) {  // an empty entry: its creation roll failed
                EXPECT_FALSE(p->collected) << p->gameObject().name() << " carried over collected";
            }
        }
        Frames(10);  // in view (the visibility roll), and past the new character's grace
        EXPECT_FALSE(previous) << "the last round's start kit is gone";
        // Stays false when the kit has no chest left after its creation roll. A chest that exists
        // counts only if it can be both touched and seen.
        bool chest = false;
        for (const auto& pickup : start->pickups)
            if (const game::Pickup* p = pickup.Get(); p && p->type == game::PickupType::Chest)
                chest = p->collider && p->collider->enabled() && p->renderer && p->renderer->enabled();
        // Each pass adds one to exactly one of the two counts, so together they make 10.
        ++(chest ? shown : missing);
        previous = start;
    }
    // Fresh rolls: the chest is there in some rounds and not in others.
    EXPECT_GT(shown, 0);
    EXPECT_GT(missing, 0) << shown << " of 10 rounds";
}

}  // namespace
}  // namespace sessiontest

// A round interrupted, on the real game scene and the home level: the
// rewarded ad's card over it (paused, muted, counting down, paid once or not
// at all, and the round given back), and the back key or a lost focus
// opening the pause screen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/character/Character.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"
#include "localisation/LocIDs.h"
#include "localisation/LocLanguages.h"
#include "localisation/LocManager.h"
#include "localisation/UILocLabelText.h"
#include "services/AdManager.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"
#include "ui/framework/SuperButton.h"
#include "ui/framework/UiDriver.h"
#include "ui/screens/AudioUITrigger.h"

namespace {

using namespace std::chrono_literals;

// A pause screen's way back that acts on the back key in the same frame,
// before anything else in the interface reads it.
class InstantResume : public engine::ComponentT<InstantResume> {
public:
    // The pause screen goes off with no closing animation, so whatever asks later in the same
    // frame finds it already disabled while the Escape press still reads as down. That is the
    // awkward order the last part of the pause test needs. A press while the pause screen is not
    // enabled is left alone.
    void Update() override {
        const auto* input = world().GetService<engine::Input>();
        ui::PanelManager* panels = ui::PanelManager::Of(world());
        if (input->GetKeyDown(engine::KeyCode::Escape) && panels->IsScreenEnabled(ui::PanelID::Pause))
            panels->TurnOffScreenImmediately(ui::PanelID::Pause);
    }
};
using engine::GameObject;
using ui::PanelID;

// The helpers reach through m_app, which is null until StartRound has run, so each test calls that
// first. FastAds works on the game's own ad manager and therefore also needs a started game.
class RoundInterruptionTest : public ::testing::Test {
protected:
    // The game scene with a round of the home level under way, its HUD shown.
    void StartRound(bool instantResume = false) {
        // A test may call this repeatedly: the assignment destroys the previous game, and
        // references taken from the old world die with it. The data folder stays the same for the
        // whole test.
        m_app = testsupport::MakeHeadlessGame(m_data.path(), 3);
        ASSERT_TRUE(m_app->Init());
        // The helper object is created ahead of the scene's own objects and marked to outlive the
        // load that follows.
        if (instantResume) {
            GameObject& resume = world().CreateGameObject("Resume");
            resume.AddComponent<InstantResume>();
            world().DontDestroyOnLoad(resume);
        }
        // The panel manager, the session's logic and the ad card are looked up only after this
        // load. The language is then fixed because the tests compare the countdown with literal
        // English strings.
        ASSERT_TRUE(world().GetService<engine::Assets>()->LoadScene("Game"));
        localisation::LocManager::Of(world())->SetLanguage(localisation::LocLanguages::English);
        // Set before the first frame is ticked, so the HUD takes the place of the usual first
        // screen.
        panels().firstScreenOverride = PanelID::HUD;
        game::GameLogic* logic = game::Session::Of(world())->gameLogic.Get();
        ASSERT_NE(logic, nullptr);
        logic->BeginLoad();
        // Loading is spread over frames. The limit of 6000 is 100 seconds of game time at 1/60 s a
        // frame; a load that brings no character leaves the loop and fails at the next assertion
        // instead of hanging.
        for (int i = 0; i < 6000 && (logic->isLoading() || !character()); ++i) Frames(1);
        ASSERT_NE(character(), nullptr);
        // With the HUD up and the run switch on at the start, a switch found off later can be put
        // down to the interruption under test.
        Frames(10);
        ASSERT_TRUE(panels().IsScreenEnabled(PanelID::HUD));
        ASSERT_TRUE(world().runSwitch());
    }
    // The game's house network started over, switched on, with cards that
    // pay after `rewardAfter` real time.
    services::AdManager& FastAds(std::chrono::milliseconds rewardAfter) {
        // The reward delay is each test's choice: 2500 ms lets a card be watched to its end, while
        // 60 s keeps the reward out of reach for the length of the test.
        auto& ads = *services::AdManager::Of(world());
        ads.Restart(m_data.path(), {services::AdManager::Behaviour::Ready, 5ms, 50ms, rewardAfter}, true);
        // The switch arrives on its own thread; a fetch before it does nothing.
        while (!ads.switchArrived()) std::this_thread::sleep_for(1ms);
        return ads;
    }
    // Frames with real time passing (the network's clock is the real one).
    template <typename Pred>
    bool RealFramesUntil(Pred done) {
        // Each try sleeps 2 ms, so 2000 tries allow at least 4 seconds of real time, enough for
        // the 2500 ms reward. The game clock moves by 1/60 s a try whatever the real time spent. A
        // false result means the wait ran out.
        for (int i = 0; i < 2000; ++i) {
            Frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // No real time is waited here: 30 frames are half a second to the game but may be almost
    // nothing to the ad network.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Tick(1.0f / 60);
    }
    engine::World& world() { return m_app->world(); }
    ui::PanelManager& panels() { return *ui::PanelManager::Of(world()); }
    // Null until the load has made one, which is what StartRound's loop waits for.
    game::Character* character() { return game::Session::Of(world())->character(); }
    bool muted() { return world().GetService<engine::audio::AudioSystem>()->IsSoundMuted(); }
    // Looked up afresh at each call, and found even while the card is switched off. The result is
    // dereferenced unchecked, so renaming an object on this path breaks the tests here.
    GameObject& Card() { return *world().FindByPath("UI/AdCard/Card"); }
    GameObject& CloseButton() { return *world().FindByPath("UI/AdCard/Card/Art/CloseButton"); }
    std::string Countdown() {
        return world().FindByPath("UI/AdCard/Card/Art/Countdown")->GetComponent<engine::ui::Text>()->text();
    }

    // Declared before m_app, so it is destroyed after it: the game is gone before its data
    // folder's owner.
    testsupport::TempDataDir m_data{"round-interruption"};
    std::unique_ptr<app::GameApp> m_app;
    // Counts rather than flags, so a callback that runs twice shows up as 2.
    int successes = 0, failures = 0;
};

// One ad is followed from fetch to payment. The callbacks only count, which lets the test check
// both that nothing is paid early and that nothing is paid twice.
TEST_F(RoundInterruptionTest, AWatchedCardHoldsTheRoundCountsDownAndPaysOnceAtItsClose) {
    StartRound();
    services::AdManager& ads = FastAds(2500ms);
    ads.FetchRewardedAd();
    ASSERT_TRUE(RealFramesUntil([&] { return ads.RewardedAdAvailable(); }));
    EXPECT_FALSE(Card().activeInHierarchy());

    ads.ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
    Frames(2);
    EXPECT_TRUE(Card().activeInHierarchy());
    EXPECT_FALSE(world().runSwitch()) << "the round waits under the card";
    EXPECT_TRUE(muted());
    // Rounded up to whole seconds, 2500 ms reads 3 for the first half second and 2 after it. Real
    // time runs on while the frames are ticked, so either is accepted.
    EXPECT_TRUE(Countdown() == "Reward in 3" || Countdown() == "Reward in 2") << Countdown();
    EXPECT_FALSE(CloseButton().activeInHierarchy()) << "no way out but the back key before the reward";
    // Every tap on the screen lands on the card, none on the round's buttons under it.
    auto& uiSystem = *world().GetService<engine::ui::UiSystem>();
    // The layout is brought up to date first because the raycasts below run outside a frame and
    // need the card's current rectangles.
    uiSystem.UpdateLayout();
    const engine::Vec2 size = uiSystem.screenSize();
    // Fifteen points, from 2% to 98% of each side; on a 1280 x 720 screen the first is at (25.6,
    // 14.4). The outer ones catch a card that stops short of the edges.
    for (float fx : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f}) {
        for (float fy : {0.02f, 0.5f, 0.98f}) {
            const engine::GameObject* hit = uiSystem.RaycastTop({size.x * fx, size.y * fy});
            // The walk climbs from the object hit towards the root and stops at the card. It ends
            // at null both when the hit lies outside the card and when nothing was hit, so either
            // case fails.
            const engine::Transform* t = hit != nullptr ? &hit->transform() : nullptr;
            while (t != nullptr && &t->gameObject() != &Card()) t = t->parent();
            EXPECT_NE(t, nullptr) << "a tap at " << fx << ", " << fy << " reaches "
                                  << (hit != nullptr ? hit->name() : std::string("nothing"));
        }
    }
    // Seeing 1 after the 3 or 2 above proves that the countdown moves.
    ASSERT_TRUE(RealFramesUntil([&] { return Countdown() == "Reward in 1"; }));

    ASSERT_TRUE(RealFramesUntil([&] { return CloseButton().activeInHierarchy(); }));
    EXPECT_EQ(Countdown(), "Reward earned!");
    EXPECT_EQ(successes + failures, 0) << "nothing is paid while the card is up";
    ui::UiDriver driver(world());
    ASSERT_TRUE(driver.Tap(CloseButton()));
    // The wait ends on either callback, so a wrong outcome fails at the counts below rather than
    // as a timeout.
    ASSERT_TRUE(RealFramesUntil([&] { return successes + failures > 0; }));
    // Half a second of further frames gives a second payment or a late pause screen the chance to
    // appear before the checks.
    Frames(30);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(Card().activeInHierarchy());
    EXPECT_TRUE(world().runSwitch()) << "the round goes on";
    EXPECT_FALSE(muted());
    EXPECT_FALSE(panels().IsScreenEnabled(PanelID::Pause));
}

// With the reward a minute away, the card can only be left early. The press has to be used up by
// the card: were it also read by the round, the pause screen would open.
TEST_F(RoundInterruptionTest, TheBackKeyClosesTheCardEarlyForNothingAndGivesTheRoundBack) {
    StartRound();
    services::AdManager& ads = FastAds(60s);
    ads.FetchRewardedAd();
    ASSERT_TRUE(RealFramesUntil([&] { return ads.RewardedAdAvailable(); }));
    ads.ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
    Frames(2);
    ASSERT_TRUE(Card().activeInHierarchy());
    EXPECT_EQ(Countdown(), "Reward in 60");

    // Spanish reaches the card's own texts at once.
    localisation::LocManager::Of(world())->SetLanguage(localisation::LocLanguages::Spanish);
    // The countdown is written by code, so one frame is allowed for it to be rewritten in the new
    // language.
    Frames(1);
    EXPECT_EQ(Countdown(), "Premio en 60");

    ASSERT_TRUE(ui::UiDriver(world()).PressBack());
    ASSERT_TRUE(RealFramesUntil([&] { return successes + failures > 0; }));
    Frames(30);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(Card().activeInHierarchy());
    EXPECT_TRUE(world().runSwitch());
    EXPECT_FALSE(muted());
    EXPECT_FALSE(panels().IsScreenEnabled(PanelID::Pause)) << "the card took the back key's press";

    // An ad that cannot be shown never holds the round or the sound.
    services::AdManager& none = FastAds(60s);
    // The restarted manager is given no fetch, so it has no ad to show. The count goes from 1 to 2
    // before any frame is ticked, which means the failure callback runs inside the call itself.
    none.ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(failures, 2);
    Frames(2);
    EXPECT_FALSE(Card().activeInHierarchy());
    EXPECT_TRUE(world().runSwitch());
    EXPECT_FALSE(muted());
}

// No ad is shown in this test; it inspects the card as the scene builds it.
TEST_F(RoundInterruptionTest, TheCardsCloseButtonIsThumbSizedOnScreenAndItsTextsAreLocalised) {
    StartRound();
    GameObject& button = CloseButton();
    auto* super = button.GetComponent<ui::SuperButton>();
    ASSERT_NE(super, nullptr);
    ASSERT_FALSE(super->onAnimStart.empty());
    // Button actions are stored as component and method names, so they are compared as strings;
    // the component named must also sit on the button's own object.
    EXPECT_EQ(super->onAnimStart.entries().front().component, "AudioUITrigger");
    EXPECT_TRUE(super->onAnimStart.entries().front().method.starts_with("UI_"));
    EXPECT_NE(button.GetComponent<ui::AudioUITrigger>(), nullptr);
    EXPECT_FALSE(super->onAnimFinish.empty());

    std::string error;
    const auto rows = localisation::LocManager::GetLanguageStrings(*world().GetService<engine::Assets>(), error);
    ASSERT_EQ(error, "");
    for (auto* text : Card().GetComponentsInChildren<engine::ui::Text>(true)) {
        auto* label = text->gameObject().GetComponent<localisation::UILocLabelText>();
        if (label == nullptr) {
            EXPECT_EQ(text->gameObject().name(), "Countdown") << "only the countdown is written by code";
            continue;
        }
        ASSERT_GE(label->csvLineNo, 2);
        ASSERT_LE(static_cast<size_t>(label->csvLineNo), rows.size() + 1);
        const auto& row = rows[static_cast<size_t>(label->csvLineNo) - 1];
        EXPECT_FALSE(row.Get(localisation::LocLanguages::English).empty());
        EXPECT_FALSE(row.Get(localisation::LocLanguages::Spanish).empty());
    }

    // Switched on by hand, parent and button both, so that the layout places them without an ad
    // running.
    Card().SetActive(true);
    button.SetActive(true);
    auto& uiSystem = *world().GetService<engine::ui::UiSystem>();
    struct Shape {
        float w, h;
    };
    for (const Shape shape : {Shape{1280, 720}, Shape{1024, 768}, Shape{1560, 720}, Shape{854, 480}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(shape.w)) + "x" + std::to_string(static_cast<int>(shape.h)));
        uiSystem.SetScreenSize(engine::Vec2{shape.w, shape.h});
        uiSystem.UpdateLayout();
        // At 1024 x 768 this is min(0.8, 1.07) = 0.8, so 96 reference pixels take 76.8 on screen;
        // at 854 x 480 they take about 64.
        const float scale = std::min(shape.w / 1280, shape.h / 720);
        engine::Vec2 c[4];
        button.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
        // Corners 0 and 2 are opposite ones, the lowest and the highest coordinates. Half a pixel
        // of slack absorbs rounding.
        EXPECT_GE(c[0].x, -0.5f);
        EXPECT_GE(c[0].y, -0.5f);
        EXPECT_LE(c[2].x, shape.w + 0.5f);
        EXPECT_LE(c[2].y, shape.h + 0.5f);
        EXPECT_GE((c[2].x - c[0].x) / scale, 96 - 0.5f);
        EXPECT_GE((c[2].y - c[0].y) / scale, 96 - 0.5f);
    }
}

// Each case gets a fresh game, so a pause or a death from one cannot leak into the next.
TEST_F(RoundInterruptionTest, TheBackKeyOrALostFocusPausesARunningRoundOnly) {
    struct Case {
        const char* what;
        bool focus;   // a focus loss, else the back key
        bool dead;    // the character died first
        bool paused;  // the pause screen opens
    };
    for (const Case k : {Case{"back key", false, false, true}, Case{"focus lost", true, false, true},
                         Case{"back key, dead", false, true, false}, Case{"focus lost, dead", true, true, false}}) {
        SCOPED_TRACE(k.what);
        StartRound();
        if (k.dead) {
            // Damage equal to the full health kills in one blow; the assertion makes sure the case
            // really starts from a dead character.
            character()->TakeDamage(character()->maxHealth(), false);
            Frames(3);
            ASSERT_TRUE(character()->IsDead());
        }
        engine::ScriptedInputSource& script = *m_app->scriptedInput();
        if (k.focus)
            script.LoseFocus();
        else
            script.PressKey(engine::KeyCode::Escape);
        // Two thirds of a second, time for a pause screen to open, and in the dead cases time for
        // one to open wrongly.
        Frames(40);
        EXPECT_EQ(panels().IsScreenEnabled(PanelID::Pause), k.paused);
        if (k.paused) {
            EXPECT_EQ(world().time().timeScale(), 0) << "the pause screen stops the round's time";
        }
    }

    // The pause screen's own back press resumes, even when it acts at once:
    // the same press never pauses again.
    StartRound(true);
    // Paused through the focus, so the Escape press that follows is the first this game sees.
    m_app->scriptedInput()->LoseFocus();
    Frames(40);
    ASSERT_TRUE(panels().IsScreenEnabled(PanelID::Pause));
    m_app->scriptedInput()->PressKey(engine::KeyCode::Escape);
    // If the press were read a second time after the resume, the pause screen would be back up by
    // the end of these frames.
    Frames(40);
    EXPECT_FALSE(panels().IsScreenEnabled(PanelID::Pause));
    EXPECT_EQ(world().time().timeScale(), 1);

    // Away from a round the keys are the menus' own.
    StartRound();
    // The HUD is swapped for the main menu without calling for a round's end, so the lost focus
    // meets a menu on screen.
    panels().SwitchToScreen(PanelID::HUD, PanelID::MainMenu);
    Frames(40);
    m_app->scriptedInput()->LoseFocus();
    Frames(40);
    EXPECT_FALSE(panels().IsScreenEnabled(PanelID::Pause));
}

}  // namespace

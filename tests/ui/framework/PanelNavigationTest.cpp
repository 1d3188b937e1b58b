// Screens shown and hidden through the panel manager: the first screen,
// companions and exclusions, the history and its back and return rules,
// overlapping transitions, empty slots, input blocking and end-of-frame calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrameworkWorld.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/session/Session.h"

namespace {

using namespace fwtest;
using engine::LogCapture;
using engine::LogLevel;

struct Built : FrameworkWorld {
    explicit Built(int ageGate = 1) : FrameworkWorld(ageGate) {
        BuildTestRoot();
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    }
};

TEST(PanelStartup, TheStoredAgeGateChoosesTheFirstScreenAndUntouchedScreensSwitchThemselvesOff) {
    const struct {
        int stored;  // -1: absent
        const char* first;
    } cases[] = {{-1, "AgeGate"}, {0, "AgeGate"}, {2, "AgeGate"}, {1, "MainMenu"}};
    for (const auto& c : cases) {
        Built w(c.stored);
        ASSERT_NE(w.root, nullptr);
        // After Init every panel is active but invisible, and no panel is
        // shown before the first frame.
        EXPECT_FLOAT_EQ(w.Alpha(PanelID::Shop), 0);
        w.Seconds(0.5f);
        Names expected{c.first};
        if (std::string(c.first) == "MainMenu") expected.push_back("CurrencyBar");
        Names active = w.ActiveScreens();
        std::sort(active.begin(), active.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(active, expected) << "stored " << c.stored;
        EXPECT_FLOAT_EQ(w.Alpha(std::string(c.first) == "MainMenu" ? PanelID::MainMenu : PanelID::AgeGate), 1);
        // The manager is the session's screen switcher.
        EXPECT_EQ(game::Session::Of(w.world)->screens.Get(), &w.panels());
    }
}

TEST(PanelNavigation, CompanionsShowWithAScreenAndExclusionsHideWithIt) {
    Built w;
    w.Seconds(0.5f);
    // Shown with Shop; an active companion is left alone (not replayed).
    w.panels().EnableScreen(PanelID::Shop);
    w.Seconds(0.5f);
    EXPECT_EQ(w.ActiveScreens(), (Names{"MainMenu", "Shop", "CurrencyBar"}));
    // Settings hides the bar; hiding Settings hides Pause with it.
    w.panels().EnableScreen(PanelID::Pause);
    w.panels().SwitchToScreen(PanelID::Shop, PanelID::Settings);
    w.Seconds(0.5f);
    EXPECT_EQ(w.ActiveScreens(), (Names{"MainMenu", "Settings", "Pause"}));
    w.panels().DisableScreen(PanelID::Settings);
    w.Seconds(0.5f);
    EXPECT_EQ(w.ActiveScreens(), (Names{"MainMenu"}));
    // Hiding never touches the history.
    EXPECT_EQ(w.panels().navHistory(), (History{PanelID::MainMenu, PanelID::Shop, PanelID::Settings}));
}

TEST(PanelNavigation, HistoryPushRules) {
    Built w;
    w.Seconds(0.5f);
    auto& p = w.panels();
    p.EnableScreen(PanelID::Shop);
    p.EnableScreen(PanelID::Shop);         // already on top: not pushed twice
    p.EnableScreen(PanelID::Pause);        // keeps no history
    p.EnableScreenInstant(PanelID::Settings);
    p.EnableScreen(PanelID::Shop);         // another id on top: pushed again
    p.DisableScreenInstant(PanelID::AgeGate);  // goes through the show path
    EXPECT_EQ(p.navHistory(), (History{PanelID::MainMenu, PanelID::Shop, PanelID::Settings, PanelID::Shop,
                                       PanelID::AgeGate}));
    EXPECT_EQ(p.PeekLastScreen(), PanelID::AgeGate);
    EXPECT_EQ(p.NavigationOverlayText(), "MainMenu\n -> Shop\n -> Settings\n -> Shop\n -> AgeGate\n");
}

TEST(PanelNavigation, BackGoesToThePreviousScreenAndDoesNothingWithoutOne) {
    Built w(0);
    w.Seconds(0.5f);
    LogCapture log;
    w.panels().NavigateBack();  // only AgeGate in the history
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavigateBack"));
    EXPECT_EQ(w.panels().navHistory(), (History{PanelID::AgeGate}));
    EXPECT_EQ(w.ActiveScreens(), (Names{"AgeGate"}));

    w.panels().SwitchToScreen(PanelID::AgeGate, PanelID::Shop);
    w.Seconds(0.5f);
    w.panels().NavigateBack();
    w.Seconds(0.5f);
    EXPECT_EQ(w.ActiveScreens(), (Names{"CurrencyBar", "AgeGate"}));
    EXPECT_EQ(w.panels().navHistory(), (History{PanelID::AgeGate}));
}

TEST(PanelNavigation, ReturnToScreenUnwindsTheHistoryOrFallsBack) {
    {   // In the history: unwound to it, the screens popped are hidden.
        Built w;
        w.Seconds(0.5f);
        w.panels().EnableScreen(PanelID::Shop);
        w.panels().EnableScreen(PanelID::Settings);
        w.Seconds(0.5f);
        w.panels().ReturnToScreen(PanelID::MainMenu);
        w.Seconds(0.5f);
        EXPECT_EQ(w.panels().navHistory(), (History{PanelID::MainMenu}));
        EXPECT_EQ(w.ActiveScreens(), (Names{"MainMenu", "CurrencyBar"}));
        EXPECT_FALSE(w.Marker().activeSelf());  // Shop was hidden on the way
    }
    {   // Absent, the fallback present: unwound to the fallback; an entry
        // whose screen is already off is popped without being hidden again.
        Built w;
        w.Seconds(0.5f);
        w.panels().EnableScreen(PanelID::Shop);
        w.panels().EnableScreen(PanelID::Settings);
        w.panels().TurnOffScreenImmediately(PanelID::Shop);
        w.panels().ReturnToScreen(PanelID::Pause);
        w.Seconds(0.5f);
        EXPECT_EQ(w.panels().navHistory(), (History{PanelID::MainMenu}));
        EXPECT_TRUE(w.Marker().activeSelf());
        EXPECT_EQ(w.ActiveScreens(), (Names{"MainMenu", "CurrencyBar"}));
    }
    {   // Neither there: the history empties and the fallback is its only entry.
        Built w(0);
        w.Seconds(0.5f);
        w.panels().EnableScreen(PanelID::Shop);
        w.panels().ReturnToScreen(PanelID::Pause);
        w.Seconds(0.5f);
        EXPECT_EQ(w.panels().navHistory(), (History{PanelID::MainMenu}));
        EXPECT_EQ(w.ActiveScreens(), (Names{"MainMenu", "CurrencyBar"}));
    }
}

TEST(PanelNavigation, ATransitionRequestedWhileAnotherRunsTakesOver) {
    Built w;
    w.Seconds(0.5f);
    // Shown again half-way through hiding: the hide's end never comes.
    w.panels().DisableScreen(PanelID::MainMenu);
    w.Seconds(0.1f);
    EXPECT_LT(w.Alpha(PanelID::MainMenu), 1);
    w.panels().EnableScreen(PanelID::MainMenu);
    w.Seconds(0.5f);
    EXPECT_TRUE(w.Active(PanelID::MainMenu));
    EXPECT_FLOAT_EQ(w.Alpha(PanelID::MainMenu), 1);
    // Hidden half-way through showing: it ends hidden.
    w.panels().EnableScreen(PanelID::Shop);
    w.Seconds(0.1f);
    w.panels().DisableScreen(PanelID::Shop);
    w.Seconds(0.5f);
    EXPECT_FALSE(w.Active(PanelID::Shop));
}

TEST(PanelNavigation, EnableOnlyScreensTellsEveryPanelOffFirst) {
    Built w;
    w.Seconds(0.5f);
    ASSERT_FALSE(w.Active(PanelID::Shop));
    // Shop is hidden, yet its hide actions run.
    w.panels().EnableOnlyScreen(PanelID::Settings);
    w.Seconds(0.5f);
    EXPECT_FALSE(w.Marker().activeSelf());
    EXPECT_EQ(w.ActiveScreens(), (Names{"Settings"}));
    w.panels().DisableAllScreens(true);
    EXPECT_TRUE(w.ActiveScreens().empty());
}

TEST(PanelNavigation, AnEmptySlotIsAWarningOrAnErrorAndNothingElse) {
    Built w;
    w.Seconds(0.5f);
    const History before = w.panels().navHistory();
    LogCapture log;
    w.panels().Transition(PanelID::Chest);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unable to transition Panel Chest"));
    w.panels().DisableScreen(PanelID::Chest);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Panel 'Chest' not found in the hierarchy"));
    EXPECT_EQ(w.panels().navHistory(), before);
    EXPECT_EQ(w.ActiveScreens(), (Names{"MainMenu", "CurrencyBar"}));
}

TEST(PanelNavigation, TwoPanelsWithOneIdLogAndTheLaterWins) {
    FrameworkWorld w;
    LogCapture log;
    ASSERT_NE(w.Build(TestRoot(fwtest::Screen("ShopCopy", "", "", "Shop"))), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to initialize panels. Multiple panels share same ID: Shop, ShopCopy"));
    EXPECT_EQ(w.Screen(PanelID::Shop).name(), "ShopCopy");
    w.Seconds(0.5f);
    w.panels().EnableScreen(PanelID::Shop);
    w.Seconds(0.5f);
    // The earlier one was never initialised nor shown; the later one is.
    EXPECT_TRUE(w.Screen(PanelID::Shop).activeSelf());
    EXPECT_FALSE(w.root->transform().Find("Shop")->gameObject().activeSelf());
}

TEST(PanelNavigation, ASecondManagerIsRefused) {
    Built w;
    LogCapture log;
    engine::GameObject& other = w.world.CreateGameObject("OtherRoot");
    other.AddComponent<engine::ui::RectTransform>();
    other.AddComponent<ui::PanelManager>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Singleton Instance trying to be set multiple times"));
    EXPECT_EQ(ui::PanelManager::Of(w.world), &w.panels());
}

TEST(PanelDisableCallback, RunsOnceAtTheEndOfTheFrameOfEachDeactivation) {
    Built w;
    w.Seconds(0.5f);
    int calls = 0;
    w.panels().SetPanelDisableCallback(PanelID::Pause, [&] { ++calls; });
    w.panels().EnableScreen(PanelID::Pause);
    w.panels().TurnOffScreenImmediately(PanelID::Pause);
    EXPECT_EQ(calls, 0);  // not at once
    w.Frames(1);
    EXPECT_EQ(calls, 1);
    w.Frames(3);
    EXPECT_EQ(calls, 1);
    // Stays set for later hides.
    w.panels().EnableScreen(PanelID::Pause);
    w.panels().DisableScreen(PanelID::Pause);
    w.Seconds(0.5f);
    EXPECT_EQ(calls, 2);
}

// Input blocking: the 4 s safety release counts game time, and real time
// while the clock is stopped (a block made on a paused screen must not
// leave the interface dead for ever).
TEST(PanelInputBlock, TheSafetyReleaseComesAfterFourSecondsOfGameTimeOrRealTimeWhenPaused) {
    const struct {
        float timeScale;
        float stillBlockedAt, releasedBy;  // real seconds
    } cases[] = {{1, 3.8f, 4.1f}, {0.5f, 7.8f, 8.1f}, {0, 3.8f, 4.1f}};
    for (const auto& c : cases) {
        Built w;
        w.Seconds(0.5f);
        w.world.time().SetTimeScale(c.timeScale);
        w.panels().BlockInput(true);
        EXPECT_TRUE(w.panels().inputBlocked());
        w.Seconds(c.stillBlockedAt);
        EXPECT_TRUE(w.panels().inputBlocked()) << "time scale " << c.timeScale;
        w.Seconds(c.releasedBy - c.stillBlockedAt);
        EXPECT_FALSE(w.panels().inputBlocked()) << "time scale " << c.timeScale;
    }
}

TEST(PanelInputBlock, ABlockedInterfaceIgnoresTapsAndUnblockingRestoresThem) {
    Built w;
    w.Seconds(0.5f);
    ui::UiDriver driver(w.world);
    w.panels().BlockInput(true);
    driver.Tap(PanelID::MainMenu, "Play");
    w.Frames(3);
    // Nothing took the press: the raycaster is off.
    EXPECT_EQ(w.uiSystem->RaycastTop({640, 360}), nullptr);
    w.panels().BlockInput(false);
    w.uiSystem->UpdateLayout();
    EXPECT_NE(w.uiSystem->RaycastTop({640, 360}), nullptr);
}

}  // namespace

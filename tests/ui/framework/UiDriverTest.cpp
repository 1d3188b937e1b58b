// The UI driver taps like a finger: a visible button takes the tap, a
// hidden, disabled or covered one does not; the back key presses the back
// button of the screen on show.
#include <gtest/gtest.h>

#include "FrameworkWorld.h"
#include "ui/framework/PopupMessageBase.h"
#include "ui/framework/SuperButton.h"

namespace {

using namespace fwtest;

TEST(UiDriver, OnlyAnUncoveredVisibleInteractableButtonReceivesTheTap) {
    FrameworkWorld w;
    ASSERT_NE(w.BuildTestRoot(), nullptr);
    w.Seconds(0.5f);
    ui::UiDriver driver(w.world);
    w.panels().SwitchToScreen(PanelID::MainMenu, PanelID::Shop);
    w.Seconds(0.5f);
    GameObject* back = driver.Find(PanelID::Shop, "Back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(driver.Find(PanelID::Shop, "Nope"), nullptr);
    EXPECT_TRUE(driver.WouldReceiveTap(*back));

    // Covered by a popup: the tap lands on the popups screen instead.
    w.panels().popupController->PopupOrQueue(ui::PopupIDs::Default);
    w.Seconds(0.5f);
    EXPECT_FALSE(driver.WouldReceiveTap(*back));
    driver.Tap(PanelID::Shop, "Back");
    w.Seconds(0.5f);
    EXPECT_TRUE(w.Active(PanelID::Shop));
    w.panels().popupController->PopupConfirmed(0);
    w.Seconds(0.5f);

    // Not interactable: hit, but ignored.
    back->GetComponent<ui::SuperButton>()->SetInteractable(false);
    EXPECT_FALSE(driver.WouldReceiveTap(*back));
    driver.Tap(*back);
    w.Seconds(0.5f);
    EXPECT_TRUE(w.Active(PanelID::Shop));
    back->GetComponent<ui::SuperButton>()->SetInteractable(true);

    // Uncovered: the tap goes back to the main menu.
    driver.Tap(PanelID::Shop, "Back");
    w.Seconds(0.5f);
    EXPECT_FALSE(w.Active(PanelID::Shop));
    EXPECT_TRUE(w.Active(PanelID::MainMenu));
    // Hidden now: no tap reaches it.
    EXPECT_FALSE(driver.WouldReceiveTap(*back));
}

TEST(UiDriver, TheBackKeyPressesTheBackButtonOfTheScreenOnShow) {
    FrameworkWorld w;
    ASSERT_NE(w.BuildTestRoot(), nullptr);
    w.Seconds(0.5f);
    ui::UiDriver driver(w.world);
    driver.PressBack();  // the main menu has no back button
    w.Seconds(0.5f);
    EXPECT_TRUE(w.Active(PanelID::MainMenu));
    w.panels().SwitchToScreen(PanelID::MainMenu, PanelID::Shop);
    w.Seconds(0.5f);
    driver.PressBack();
    w.Seconds(0.5f);
    EXPECT_FALSE(w.Active(PanelID::Shop));
    EXPECT_TRUE(w.Active(PanelID::MainMenu));
}

}  // namespace

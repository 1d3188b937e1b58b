/*
 * Makes the round's screen components known to the component registry. Each Register call ties a
 * type's field names to member pointers, and the panels also attach a table of methods callable by
 * name. The strings stand apart from the C++ names, so renaming a member leaves its registered
 * name unchanged, and whatever refers to an entry by name needs the same spelling. A call after
 * the first successful one does nothing.
 */
#include "ui/screens/RegisterRoundScreens.h"

#include <mutex>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/BindableMethods.h"
#include "ui/screens/ContinuePanel.h"
#include "ui/screens/EorPanel.h"
#include "ui/screens/HeartDisplay.h"
#include "ui/screens/HudButton.h"
#include "ui/screens/HudPanel.h"
#include "ui/screens/MilestoneUIElement.h"
#include "ui/screens/PausePanel.h"

namespace ui {

void RegisterRoundScreens() {
    // call_once makes callers on other threads wait until the first has finished, so none returns
    // with a half-filled registry. If the lambda throws, the flag stays unset and the next call
    // runs all of it again from the top.
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::ComponentRegistry;
        using engine::ui::BindableMethods;

        ComponentRegistry::Register<ContinuePanel>()
            .Field("fillImage", &ContinuePanel::fillImage)
            .Field("continuePanelTimer", &ContinuePanel::continuePanelTimer)
            .Field("continueButton", &ContinuePanel::continueButton)
            .Field("continueAdsButton", &ContinuePanel::continueAdsButton)
            .Field("continueButtonText", &ContinuePanel::continueButtonText)
            .Field("continueCost", &ContinuePanel::continueCost)
            .Attach(BindableMethods::For<ContinuePanel>()
                        .Method("BuyContinue", &ContinuePanel::BuyContinue)
                        .Method("ContinueGame", &ContinuePanel::ContinueGame)
                        .Method("Transition", &ContinuePanel::Transition));

        // QuitGame is also registered for HudPanel and PausePanel below; each table is built for
        // its own type, so the same name reaches a different method in each.
        ComponentRegistry::Register<EorPanel>()
            .Field("doubleCoinsButton", &EorPanel::doubleCoinsButton)
            .Field("textDistance", &EorPanel::textDistance)
            .Field("textTotalCoins", &EorPanel::textTotalCoins)
            .Field("textTotalGems", &EorPanel::textTotalGems)
            .Field("textTotalKeys", &EorPanel::textTotalKeys)
            .Field("textTotalSpecialKeys", &EorPanel::textTotalSpecialKeys)
            .Field("panelOpenSound", &EorPanel::panelOpenSound)
            .Field("countingTime", &EorPanel::countingTime)
            .Field("delayBetweenCounts", &EorPanel::delayBetweenCounts)
            .Field("startingCountSound", &EorPanel::startingCountSound)
            .Field("endingCountSound", &EorPanel::endingCountSound)
            .Field("finishedAllCountingSound", &EorPanel::finishedAllCountingSound)
            .Field("oneShotSounds", &EorPanel::oneShotSounds)
            .Field("oneShotEnds", &EorPanel::oneShotEnds)
            .Attach(BindableMethods::For<EorPanel>()
                        .Method("DoubleCoins", &EorPanel::DoubleCoins)
                        .Method("RestartGame", &EorPanel::RestartGame)
                        .Method("QuitGame", &EorPanel::QuitGame));

        ComponentRegistry::Register<HudPanel>()
            .Field("coinText", &HudPanel::coinText)
            .Field("scoreText", &HudPanel::scoreText)
            .Field("gemText", &HudPanel::gemText)
            .Field("rewardElement", &HudPanel::rewardElement)
            .Field("stepSizeInPixels", &HudPanel::stepSizeInPixels)
            .Field("milestoneScroller", &HudPanel::milestoneScroller)
            .Field("rewardSprites", &HudPanel::rewardSprites)
            .Field("progressAnimator", &HudPanel::progressAnimator)
            .Field("pauseButton", &HudPanel::pauseButton)
            .Field("superpowerImage", &HudPanel::superpowerImage)
            .Field("superpowerPanel", &HudPanel::superpowerPanel)
            .Field("superpowerIcons", &HudPanel::superpowerIcons)
            .Field("hudLayouts", &HudPanel::hudLayouts)
            .Attach(BindableMethods::For<HudPanel>()
                        .Method("Pause", &HudPanel::Pause)
                        .Method("QuitGame", &HudPanel::QuitGame));

        // The registered name is "kind" while the member is type, so a search for one does not
        // find the other.
        ComponentRegistry::Register<HudButton>()
            .Field("kind", &HudButton::type)
            .Field("pressedSprite", &HudButton::pressedSprite);
        ComponentRegistry::Register<HeartDisplay>().Field("hearts", &HeartDisplay::hearts);
        // These five handles are the ones ResetLike copies and RemapReferences maps. A new handle
        // has to join all three places: without the remap, a copy would go on pointing at the
        // template's part. m_reached is not registered, as Init resets it for each milestone.
        ComponentRegistry::Register<MilestoneUIElement>()
            .Field("iconImage", &MilestoneUIElement::iconImage)
            .Field("stepText", &MilestoneUIElement::stepText)
            .Field("rewardTexstGems", &MilestoneUIElement::rewardTexstGems)
            .Field("rewardTexstCoins", &MilestoneUIElement::rewardTexstCoins)
            .Field("rewardTextKeys", &MilestoneUIElement::rewardTextKeys);

        // The order of superPowerIcons matters: OnEnable fills the list from its first entry, and
        // its length limits how many powers show.
        ComponentRegistry::Register<PausePanel>()
            .Field("superPowerIcons", &PausePanel::superPowerIcons)
            .Field("onImage", &PausePanel::onImage)
            .Field("offImage", &PausePanel::offImage)
            .Attach(BindableMethods::For<PausePanel>().Method("QuitGame", &PausePanel::QuitGame));
    });
}

}  // namespace ui

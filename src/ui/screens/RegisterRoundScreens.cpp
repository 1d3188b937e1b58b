#include "ui/screens/RegisterRoundScreens.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/BindableMethods.h"
#include "ui/screens/ContinuePanel.h"
#include "ui/screens/EorPanel.h"
#include "ui/screens/HudPanel.h"
#include "ui/screens/PausePanel.h"

namespace ui {

void RegisterRoundScreens() {
    static bool done = false;
    if (done) return;
    done = true;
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

    ComponentRegistry::Register<EorPanel>()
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
        .Attach(BindableMethods::For<EorPanel>()
                    .Method("RestartGame", &EorPanel::RestartGame)
                    .Method("QuitGame", &EorPanel::QuitGame));

    ComponentRegistry::Register<game::HudPanel>()
        .Field("textScore", &game::HudPanel::textScore)
        .Field("textCoins", &game::HudPanel::textCoins)
        .Field("textGems", &game::HudPanel::textGems)
        .Field("hearts", &game::HudPanel::hearts)
        .Field("pauseButton", &game::HudPanel::pauseButton)
        .Attach(BindableMethods::For<game::HudPanel>()
                    .Method("Hop", &game::HudPanel::Hop)
                    .Method("Attack", &game::HudPanel::Attack)
                    .Method("Block", &game::HudPanel::Block)
                    .Method("Pause", &game::HudPanel::Pause)
                    .Method("QuitGame", &game::HudPanel::QuitGame));

    ComponentRegistry::Register<PausePanel>()
        .Field("superPowerIcons", &PausePanel::superPowerIcons)
        .Field("onImage", &PausePanel::SetOnImagePath)
        .Field("offImage", &PausePanel::SetOffImagePath);
}

}  // namespace ui

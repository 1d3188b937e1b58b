/*
 * Runs the continue offer from the moment its panel is enabled until the player continues or the
 * end-of-round screen takes over. OnEnable resets the countdown and sets up both buttons, and
 * Update advances the gauge unless an ad is under way. Coins go through GameLogic::BuyContinue; an
 * ad goes through AdManager, whose two callbacks either continue the round or call Transition.
 */
#include "ui/screens/ContinuePanel.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "game/level/Round.h"
#include "game/progression/Currency.h"
#include "game/progression/SaveGame.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "ui/framework/PanelManager.h"

namespace ui {

namespace {
game::GameLogic* Logic(const engine::World& world) {
    const game::Session* session = game::Session::Of(world);
    return session != nullptr ? session->gameLogic.Get() : nullptr;
}
}  // namespace

void ContinuePanel::OnEnable() {
    currentTime = 0;
    transitioned = false;
    if (engine::ui::Text* text = continueButtonText.Get()) text->SetText(std::to_string(continueCost));
    const game::SaveGame* save = world().GetService<game::SaveGame>();
    const game::Round* round = game::Round::Of(world());
    const int saved = save != nullptr ? save->record().coins : 0;
    const int earned = round != nullptr ? round->stats.coinsCollected : 0;
    // Coins picked up in this round count besides the saved ones: 70 saved and 40 earned cover a
    // cost of 100. A missing save or round counts as zero.
    if (engine::ui::Button* button = continueButton.Get())
        button->SetInteractable(game::SaturatingAdd(saved, earned) >= continueCost);
    if (engine::GameObject* ads = continueAdsButton.Get())
        ads->SetActive(AdReady());
    if (engine::ui::Image* fill = fillImage.Get()) fill->fillAmount = 0;
}

bool ContinuePanel::AdReady() const {
    const services::AdManager* ads = services::AdManager::Of(world());
    return ads != nullptr && ads->RewardedAdAvailable() && ads->AdsEnabled();
}

void ContinuePanel::ContinueGame() {
    services::AdManager* ads = services::AdManager::Of(world());
    if (ads == nullptr || transitioned) return;
    // Set before the ad is requested, so the countdown cannot reach Transition while the ad is
    // pending.
    continuing = true;
    if (PanelManager* panels = PanelManager::Of(world())) panels->BlockInput(true);
    // The callbacks hold a handle instead of `this`, because the panel may be gone by the time the
    // ad answers; they then do nothing.
    engine::Handle<ContinuePanel> self(this);
    ads->ShowRewardedAd(
        [self] {
            ContinuePanel* panel = self.Get();
            if (panel == nullptr) return;
            panel->continuing = false;
            if (game::GameLogic* logic = Logic(panel->world())) logic->ContinueGame();
            // Releases the input block taken before the ad; the other outcome releases it in
            // Transition.
            if (PanelManager* panels = PanelManager::Of(panel->world())) panels->BlockInput(false);
            services::AnalyticsManager::LogEvent("RewardedAd_Watched", "Location", "Continue");
            panel->world().SetRunSwitch(true);
        },
        [self] {
            if (ContinuePanel* panel = self.Get()) panel->Transition();
        });
}

void ContinuePanel::Update() {
    if (continuing) return;
    currentTime += world().time().deltaTime();
    // With a timer of 10, 5 seconds elapsed fills half the gauge. A timer of zero or less shows it
    // full and avoids the division.
    if (engine::ui::Image* fill = fillImage.Get())
        fill->fillAmount = continuePanelTimer > 0 ? std::clamp(currentTime / continuePanelTimer, 0.0f, 1.0f) : 1.0f;
    if (!transitioned && currentTime > continuePanelTimer) Transition();
}

void ContinuePanel::BuyContinue() {
    game::GameLogic* logic = Logic(world());
    // Once the panel has moved on, a late press must not buy a continue.
    if (logic == nullptr || transitioned) return;
    logic->BuyContinue(continueCost);
}

void ContinuePanel::Transition() {
    world().SetRunSwitch(true);
    // Set before the screen switch, so neither a further Update nor a button press can act on this
    // showing again.
    transitioned = true;
    continuing = false;
    if (PanelManager* panels = PanelManager::Of(world())) {
        panels->BlockInput(false);
        panels->SwitchToScreen(PanelID::Continue, PanelID::EOR);
    }
}

}  // namespace ui

#include "ui/screens/HudPanel.h"

#include "engine/core/World.h"
#include "game/level/Round.h"

namespace game {

void HudPanel::Awake() {
    if (Round* round = Round::Of(world())) round->events.Subscribe(*this, *this);
}

void HudPanel::OnDestroy() {
    if (Round* round = Round::Of(world())) round->events.Unsubscribe(*this);
}

// The HUD's display lands with the HUD work; no scene holds a HudPanel yet.
void HudPanel::Init() {}
void HudPanel::ShowSuperPower(PowerupType /*powerup*/) {}
void HudPanel::UpdateCoins(int /*newCoin*/) {}
void HudPanel::UpdateGems(int /*newGems*/) {}
void HudPanel::UpdateScore(int /*newScore*/) {}
void HudPanel::TriggerRewardItem(int /*index*/) {}
void HudPanel::TriggerProgressAnim(bool /*goal*/) {}
void HudPanel::UpdateMilestonePosition(float /*offset*/) {}
void HudPanel::ShowPauseButton(bool /*newState*/) {}

}  // namespace game

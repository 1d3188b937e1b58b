#include "ui/screens/HudPanel.h"

namespace game {

engine::Handle<HudPanel> HudPanel::instance;

// The HUD's display lands with the HUD issue; no scene holds a HudPanel yet.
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

#pragma once
// The screen shown while a round is played. Gameplay pushes the round's
// values into it (score, coins, gems, the milestone strip, super-power
// banners, the pause button); it decides nothing about the game.
//
// Only the operations that gameplay and the session call are declared here;
// the screen itself (its texts, strip, hearts and buttons) lands with the HUD
// issue. Until a HudPanel exists, `instance` is none and callers skip it.
#include "engine/core/Component.h"
#include "game/progression/PowerupType.h"

namespace game {

class HudPanel : public engine::ComponentT<HudPanel> {
public:
    static engine::Handle<HudPanel> instance;

    // Round start: markers of the milestone strip, super-power icons, strip at 0.
    void Init();
    // Pops up the banner of a super power that just took effect.
    void ShowSuperPower(PowerupType powerup);
    void UpdateCoins(int newCoin);
    void UpdateGems(int newGems);
    void UpdateScore(int newScore);
    // Marks the strip's marker `index` as reached.
    void TriggerRewardItem(int index);
    // "Goal" (goal true) or "Step" on the progress meter.
    void TriggerProgressAnim(bool goal);
    // Scrolls the strip to `offset` hops (distance plus hop progress).
    void UpdateMilestonePosition(float offset);
    void ShowPauseButton(bool newState);
};

}  // namespace game

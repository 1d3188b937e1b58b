#pragma once
// The screen shown while a round is played. It listens to the round's events
// (score, coins, gems, the milestone strip, super-power banners, the pause
// button) and decides nothing about the game; gameplay never calls it.
//
// Only the operations the round's events reach are declared here; the
// screen itself (its texts, strip, hearts and buttons) lands with the HUD
// work. Until a HudPanel exists in the scene nobody listens and the round
// plays on.
#include "engine/core/Component.h"
#include "game/level/RoundEvents.h"
#include "game/progression/PowerupType.h"

namespace game {

class HudPanel : public engine::ComponentT<HudPanel>, public RoundListener {
public:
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

    void Awake() override;
    void OnDestroy() override;

    // --- the round's events -------------------------------------------------
    void OnRoundStarted() override { Init(); }
    void OnScoreChanged(int score) override { UpdateScore(score); }
    void OnCoinsChanged(int coins) override { UpdateCoins(coins); }
    void OnGemsChanged(int gems) override { UpdateGems(gems); }
    void OnMilestoneReached(int index) override { TriggerRewardItem(index); }
    void OnMilestoneProgress(bool goal) override { TriggerProgressAnim(goal); }
    void OnMilestonePosition(float offset) override { UpdateMilestonePosition(offset); }
    void OnSuperPowerShown(PowerupType powerup) override { ShowSuperPower(powerup); }
    void OnPauseButtonShown(bool shown) override { ShowPauseButton(shown); }
};

}  // namespace game

#pragma once
// The screen shown while a round is played. It listens to the round's events
// (score, coins, gems, the milestone strip, super-power banners, the pause
// button) and decides nothing about the game; gameplay never calls it.
//
// Its buttons drive the character through the calls the keyboard makes
// (hop, attack, block) and open the pause screen. The milestone strip and
// the super-power banners are not drawn yet: those events are counted only.
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/level/RoundEvents.h"
#include "game/progression/PowerupType.h"

namespace game {

class HudPanel : public engine::ComponentT<HudPanel>, public RoundListener {
    HOPRUN_COMPONENT("HudPanel")
public:
    // --- template data ---------------------------------------------------
    engine::Handle<engine::ui::Text> textScore;
    engine::Handle<engine::ui::Text> textCoins;
    engine::Handle<engine::ui::Text> textGems;
    // One object per heart, in order; the first `hearts` are shown.
    std::vector<engine::Handle<engine::GameObject>> hearts;
    engine::Handle<engine::GameObject> pauseButton;

    // --- buttons -----------------------------------------------------------
    void Hop();
    void Attack();
    void Block();
    // Opens the pause screen over the round.
    void Pause();
    // Quitting from the pause screen: the round is forfeited, the save kept.
    void QuitGame();

    int milestonesReached() const { return m_milestonesReached; }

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
    void OnHeartsChanged(int shown, int maxHearts) override { UpdateHearts(shown, maxHearts); }
    void UpdateHearts(int shown, int maxHearts);

private:
    int m_milestonesReached = 0;
};

}  // namespace game

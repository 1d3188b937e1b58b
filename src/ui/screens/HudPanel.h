#pragma once
// The screen shown while a round is played: distance, the round's coins and
// gems, hearts (HeartDisplay), the milestone strip, the equipped super
// powers' icons, a banner when a power takes effect, the pause button and
// the hop, attack and block touch buttons in the layout the player chose.
//
// It decides nothing about the game: it listens to the round's events and
// draws them. Its own actions are the touch buttons (HudButton), the pause
// button and QuitGame, which forfeits the round from the pause screen.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/RoundEvents.h"
#include "game/progression/PowerupType.h"

namespace ui {

class MilestoneUIElement;

class HudPanel : public engine::ComponentT<HudPanel>, public game::RoundListener {
    HOPRUN_COMPONENT("HudPanel")
public:
    // --- template data ---------------------------------------------------
    engine::Handle<engine::ui::Text> coinText;
    engine::Handle<engine::ui::Text> scoreText;
    engine::Handle<engine::ui::Text> gemText;  // may be absent
    // The strip: a marker template (inactive but while markers are made),
    // the length of one hop on it in reference pixels, the object that
    // scrolls left, and one icon per reward kind (Coins .. LevelUnlock).
    engine::Handle<MilestoneUIElement> rewardElement;
    int stepSizeInPixels = 100;
    engine::Handle<engine::ui::RectTransform> milestoneScroller;
    std::vector<engine::Sprite> rewardSprites;
    // The meter beside the strip: "Step" each hop, "Goal" on a reached goal.
    engine::Handle<engine::Animator> progressAnimator;
    engine::Handle<engine::GameObject> pauseButton;
    // The banner shown when a power takes effect, and its icon.
    engine::Handle<engine::ui::Image> superpowerImage;
    engine::Handle<engine::GameObject> superpowerPanel;
    // The row of the round's super powers, at least one per slot.
    std::vector<engine::Handle<engine::ui::Image>> superpowerIcons;
    // Arrangements of the touch buttons; the save's hudLayout picks one.
    std::vector<engine::Handle<engine::GameObject>> hudLayouts;

    // --- operations ---------------------------------------------------------
    // Round start: the strip's markers, the power icons, the strip at 0.
    void Init();
    void ShowHudLayout();
    // One marker per goal of the table, in its order. The markers of the
    // round before are kept and put back as fresh copies of the template
    // (MilestoneUIElement::ResetLike) before they are filled again, so a
    // round's start clones only the markers a longer table needs and
    // destroys only those a shorter one leaves over.
    void SpawnMilestones();
    void ShowSuperpowerIcons();
    void ShowSuperPower(game::PowerupType powerup);
    // Opens the pause screen over the round.
    void Pause();
    // Quitting from the pause screen: the round is forfeited, the save kept,
    // and the level starts again.
    void QuitGame();
    void UpdateCoins(int newCoin);
    void UpdateGems(int newGems);
    void UpdateScore(int newScore);
    void TriggerRewardItem(int index);
    void TriggerProgressAnim(bool goal);
    // Scrolls the strip to `offset` hops (distance plus the hop's progress).
    void UpdateMilestonePosition(float offset);
    void ShowPauseButton(bool newState);

    const std::vector<engine::Handle<MilestoneUIElement>>& milestoneUIElements() const { return m_markers; }
    engine::Vec3 currentMilestonePosition() const { return m_currentMilestonePosition; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- the round's events -------------------------------------------------
    void OnRoundStarted() override { Init(); }
    void OnScoreChanged(int score) override { UpdateScore(score); }
    void OnCoinsChanged(int coins) override { UpdateCoins(coins); }
    void OnGemsChanged(int gems) override { UpdateGems(gems); }
    void OnMilestoneReached(int index) override { TriggerRewardItem(index); }
    void OnMilestoneProgress(bool goal) override { TriggerProgressAnim(goal); }
    void OnMilestonePosition(float offset) override { UpdateMilestonePosition(offset); }
    void OnSuperPowerShown(game::PowerupType powerup) override { ShowSuperPower(powerup); }
    void OnPauseButtonShown(bool shown) override { ShowPauseButton(shown); }

private:
    void SetTouchButtonsLive(bool live);

    std::vector<engine::Handle<MilestoneUIElement>> m_markers;
    engine::Vec3 m_resetMilestonePosition{};
    engine::Vec3 m_currentMilestonePosition{};
    // The numbers last written, so an unchanged value costs nothing.
    int m_score = -1, m_coins = -1, m_gems = -1;
};

}  // namespace ui

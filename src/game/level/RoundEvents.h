#pragma once
// What gameplay announces about the round, for whoever shows it (the HUD,
// the tutorial). Gameplay calls the announcing methods at the moments the
// game's design has it call HudPanel (so listeners hear them in that
// order); each listener is called at once, in the order it subscribed, on
// the main thread. Nothing here decides anything about the game.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/progression/PowerupType.h"

namespace game {

// Override what you show; the rest are ignored.
class RoundListener {
public:
    virtual ~RoundListener() = default;
    // A round starts: milestone strip markers, super-power icons (HudPanel.Init).
    virtual void OnRoundStarted() {}
    virtual void OnScoreChanged(int /*score*/) {}
    virtual void OnCoinsChanged(int /*coins*/) {}
    virtual void OnGemsChanged(int /*gems*/) {}
    virtual void OnHeartsChanged(int /*hearts*/, int /*maxHearts*/) {}
    // The strip's marker `index` was reached (HudPanel.TriggerRewardItem).
    virtual void OnMilestoneReached(int /*index*/) {}
    // "Goal" (goal true) or "Step" on the progress meter (HudPanel.TriggerProgressAnim).
    virtual void OnMilestoneProgress(bool /*goal*/) {}
    // The strip scrolled to `offset` hops (HudPanel.UpdateMilestonePosition).
    virtual void OnMilestonePosition(float /*offset*/) {}
    // A super power just took effect: its banner (HudPanel.ShowSuperPower).
    virtual void OnSuperPowerShown(PowerupType /*powerup*/) {}
    virtual void OnPauseButtonShown(bool /*shown*/) {}
    // A player who never started the tutorial has been alive long enough to
    // be shown it (IngameFTUEManager.ShowFTUEFlow).
    virtual void OnTutorialFlowDue() {}
};

class RoundEvents {
public:
    // `listener` hears the round while `owner` lives (a destroyed owner is
    // dropped without an Unsubscribe). Subscribing twice keeps one entry.
    void Subscribe(engine::Component& owner, RoundListener& listener);
    void Unsubscribe(const RoundListener& listener);

    void RoundStarted() { Tell([](RoundListener& l) { l.OnRoundStarted(); }); }
    void ScoreChanged(int score) { Tell([=](RoundListener& l) { l.OnScoreChanged(score); }); }
    void CoinsChanged(int coins) { Tell([=](RoundListener& l) { l.OnCoinsChanged(coins); }); }
    void GemsChanged(int gems) { Tell([=](RoundListener& l) { l.OnGemsChanged(gems); }); }
    void HeartsChanged(int hearts, int maxHearts) {
        Tell([=](RoundListener& l) { l.OnHeartsChanged(hearts, maxHearts); });
    }
    void MilestoneReached(int index) { Tell([=](RoundListener& l) { l.OnMilestoneReached(index); }); }
    void MilestoneProgress(bool goal) { Tell([=](RoundListener& l) { l.OnMilestoneProgress(goal); }); }
    void MilestonePosition(float offset) { Tell([=](RoundListener& l) { l.OnMilestonePosition(offset); }); }
    void SuperPowerShown(PowerupType powerup) { Tell([=](RoundListener& l) { l.OnSuperPowerShown(powerup); }); }
    void PauseButtonShown(bool shown) { Tell([=](RoundListener& l) { l.OnPauseButtonShown(shown); }); }
    void TutorialFlowDue() { Tell([](RoundListener& l) { l.OnTutorialFlowDue(); }); }

private:
    struct Subscriber {
        engine::Handle<engine::Component> owner;
        RoundListener* listener;
    };
    template <typename F>
    void Tell(F&& f) {
        if (m_listeners.empty()) return;
        // A listener may subscribe or unsubscribe others while being told.
        const std::vector<Subscriber> now = m_listeners;
        for (const Subscriber& s : now) {
            if (s.owner) f(*s.listener);
        }
    }

    std::vector<Subscriber> m_listeners;
};

}  // namespace game

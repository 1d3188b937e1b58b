#pragma once
// The end-of-round screen: counts up the round's distance, coins, gems, keys
// and special keys one after another, and credits the round to the save when
// the player leaves it (restart or quit). The credit happens once per round
// (GameLogic::CreditRound), so a second tap or a leave during the count-up
// neither loses nor doubles the takings. The screen offers no continue: a
// continue after the credit would pay the same counters twice.
#include <array>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace ui {

class EorPanel : public engine::ComponentT<EorPanel> {
    HOPRUN_COMPONENT("EorPanel")
public:
    // --- template data ---------------------------------------------------
    // Doubles the round's coins for a watched advertisement; may be absent.
    engine::Handle<engine::GameObject> doubleCoinsButton;
    engine::Handle<engine::ui::Text> textDistance;
    engine::Handle<engine::ui::Text> textTotalCoins;
    engine::Handle<engine::ui::Text> textTotalGems;
    engine::Handle<engine::ui::Text> textTotalKeys;
    engine::Handle<engine::ui::Text> textTotalSpecialKeys;
    std::string panelOpenSound;
    float countingTime = 1;          // seconds one counter takes
    float delayBetweenCounts = 0.2f;  // extra seconds before the first
    std::string startingCountSound;
    std::string endingCountSound;
    std::string finishedAllCountingSound;
    // One of each list, drawn at random, plays as the screen opens.
    std::vector<std::string> oneShotSounds;
    std::vector<std::string> oneShotEnds;

    // The value a counter shows `elapsed` game seconds after the counting
    // started: 0 until `startDelay`, then rising linearly to `end` over
    // `countingTime`, `end` from then on.
    static int CountedValue(float elapsed, float startDelay, float countingTime, int end);

    // Starts the five counters over from 0.
    void UpdatePanel();
    // All five counters show their targets.
    bool countingDone() const { return m_done[kCounters - 1]; }

    // The double-coins button: after a watched advertisement the round's
    // coins are doubled (once per showing; the button hides) and the
    // counters start over. A failed or closed ad changes nothing.
    void DoubleCoins();
    bool coinsDoubled() const { return m_doubled; }

    // Leaving: credit, end the round; restart starts the next round of the
    // same level, quit returns to the menu.
    void RestartGame();
    void QuitGame();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static constexpr int kCounters = 5;
    std::array<engine::Handle<engine::ui::Text>, kCounters> Texts() const;
    std::array<int, kCounters> Targets() const;
    void Write(int counter, int value);

    bool AdReady() const;

    float m_elapsed = 0;
    bool m_doubled = false;
    std::array<bool, kCounters> m_started{};
    std::array<bool, kCounters> m_done{};
};

}  // namespace ui

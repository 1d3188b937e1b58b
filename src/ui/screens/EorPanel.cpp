/*
 * Runs the end-of-round count-up as a timeline: UpdatePanel rewinds it, and Update adds frame time
 * and derives each counter's number from the elapsed time through CountedValue. Texts and Targets
 * supply labels and totals by the same index, and the totals are read from the round afresh on
 * each counting frame. DoubleCoins changes the round's coins after an advertisement and then
 * rewinds, so the new total is counted from 0. RestartGame and QuitGame hand over to the game
 * logic to leave the screen.
 */
#include "ui/screens/EorPanel.h"

#include <algorithm>
#include <random>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/level/Round.h"
#include "game/progression/Currency.h"
#include "game/level/Slime.h"
#include "game/session/GameLogic.h"
#include "game/session/LevelCam.h"
#include "game/session/Session.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "ui/framework/PanelManager.h"

namespace ui {

using engine::audio::Audio;

namespace {
game::GameLogic* Logic(const engine::World& world) {
    const game::Session* session = game::Session::Of(world);
    return session != nullptr ? session->gameLogic.Get() : nullptr;
}
void SilenceGameplay() {
    for (const char* category : {"SFX_Enemies", "SFX_Obstacles", "SFX_Player"}) Audio::SetCategoryVolume(category, 0);
}
}  // namespace

int EorPanel::CountedValue(float elapsed, float startDelay, float countingTime, int end) {
    if (elapsed <= startDelay) return 0;
    if (countingTime <= 0) return end;
    const float t = std::clamp((elapsed - startDelay) / countingTime, 0.0f, 1.0f);
    // Toward zero, as the counter's integer part; exact at the end.
    return t >= 1.0f ? end : static_cast<int>(static_cast<float>(end) * t);
}

// The order must match Targets, as Write and Update pair the two by index.
std::array<engine::Handle<engine::ui::Text>, 5> EorPanel::Texts() const {
    return {textDistance, textTotalCoins, textTotalGems, textTotalKeys, textTotalSpecialKeys};
}

// Without a round all targets are 0, so the count-up still runs to its end.
std::array<int, 5> EorPanel::Targets() const {
    const game::Round* round = game::Round::Of(world());
    if (round == nullptr) return {};
    const game::RoundStats& s = round->stats;
    return {s.distance, s.coinsCollected, s.gemsCollected, s.keysCollected, s.specialKeysCollected};
}

void EorPanel::Write(int counter, int value) {
    if (engine::ui::Text* text = Texts()[static_cast<size_t>(counter)].Get()) text->SetText(std::to_string(value));
}

void EorPanel::UpdatePanel() {
    m_elapsed = 0;
    m_started = {};
    m_done = {};
    for (int i = 0; i < kCounters; ++i) Write(i, 0);
    SilenceGameplay();
}

void EorPanel::OnEnable() {
    UpdatePanel();
    // Reset here and not in UpdatePanel, which DoubleCoins also calls right after setting it.
    m_doubled = false;
    if (!panelOpenSound.empty()) Audio::Play(panelOpenSound);
    // Which of the cheers plays is a matter of taste, not of the game: it
    // draws from its own generator and leaves the round's untouched.
    static std::minstd_rand pick{std::random_device{}()};
    for (const auto* list : {&oneShotSounds, &oneShotEnds})
        if (!list->empty()) Audio::Play((*list)[pick() % list->size()]);
    if (engine::GameObject* button = doubleCoinsButton.Get()) button->SetActive(AdReady());
    if (game::Round* round = game::Round::Of(world()))
        if (game::Slime* slime = round->slime.Get()) slime->Reset();
}

void EorPanel::OnDisable() {
    // Update stops this sound only when a counter finishes, so hiding the screen mid-count has to
    // stop it here.
    if (!startingCountSound.empty()) Audio::Stop(startingCountSound);
}

void EorPanel::Update() {
    if (countingDone()) return;
    m_elapsed += world().time().deltaTime();
    const std::array<int, kCounters> targets = Targets();
    for (int i = 0; i < kCounters; ++i) {
        if (m_done[static_cast<size_t>(i)]) continue;
        // Counter i waits for i + 1 counting times plus the delay: with 0.2 and 1, counter 0 runs
        // from 1.2 to 2.2, counter 1 from 2.2 to 3.2, and the last ends at 6.2. The last one
        // therefore finishes last, which countingDone relies on.
        const float delay = delayBetweenCounts + static_cast<float>(i + 1) * countingTime;
        if (m_elapsed <= delay) continue;
        if (!m_started[static_cast<size_t>(i)]) {
            m_started[static_cast<size_t>(i)] = true;
            if (!startingCountSound.empty()) Audio::Play(startingCountSound);
        }
        const int target = targets[static_cast<size_t>(i)];
        Write(i, CountedValue(m_elapsed, delay, countingTime, target));
        if (m_elapsed - delay >= countingTime) {
            m_done[static_cast<size_t>(i)] = true;
            // Counters are visited in rising order, so this stop comes before the next counter
            // starts the same sound in the same frame.
            if (!startingCountSound.empty()) Audio::Stop(startingCountSound);
            if (!endingCountSound.empty()) Audio::Play(endingCountSound);
            if (i == kCounters - 1 && !finishedAllCountingSound.empty()) Audio::Play(finishedAllCountingSound);
        }
    }
}

bool EorPanel::AdReady() const {
    const services::AdManager* ads = services::AdManager::Of(world());
    return ads != nullptr && ads->RewardedAdAvailable() && ads->AdsEnabled();
}

void EorPanel::DoubleCoins() {
    services::AdManager* ads = services::AdManager::Of(world());
    game::GameLogic* logic = Logic(world());
    // Once per showing, and never for a round already credited.
    if (ads == nullptr || m_doubled || logic == nullptr || logic->roundCredited()) return;
    PanelManager* panels = PanelManager::Of(world());
    if (panels != nullptr) panels->BlockInput(true);
    // The callbacks hold a handle instead of this, because the panel may be gone when the
    // advertisement ends.
    engine::Handle<EorPanel> self(this);
    ads->ShowRewardedAd(
        [self] {
            EorPanel* panel = self.Get();
            if (panel == nullptr) return;
            engine::World& world = panel->world();
            world.SetRunSwitch(true);
            game::GameLogic* logic = Logic(world);
            game::Round* round = game::Round::Of(world);
            // Checked again because the round may have been credited while the advertisement ran;
            // 40 coins become 80 only if it was not.
            if (round != nullptr && logic != nullptr && !logic->roundCredited() && !panel->m_doubled) {
                round->stats.coinsCollected = game::SaturatingAdd(round->stats.coinsCollected, round->stats.coinsCollected);
                panel->m_doubled = true;
            }
            services::AnalyticsManager::LogEvent("RewardedAd_Watched", "Location", "DoubleCoins");
            if (PanelManager* p = PanelManager::Of(world)) p->BlockInput(false);
            panel->UpdatePanel();
            if (engine::GameObject* button = panel->doubleCoinsButton.Get()) button->SetActive(false);
        },
        [self] {
            // m_doubled stays false here, so the button can be tapped for another try.
            if (EorPanel* panel = self.Get())
                if (PanelManager* p = PanelManager::Of(panel->world())) p->BlockInput(false);
        });
}

void EorPanel::RestartGame() {
    if (!startingCountSound.empty()) Audio::Stop(startingCountSound);
    // Until the main menu exists, leaving starts the next round of the level.
    if (game::GameLogic* logic = Logic(world())) logic->LeaveEndOfRound(true);
}

void EorPanel::QuitGame() {
    if (!startingCountSound.empty()) Audio::Stop(startingCountSound);
    game::GameLogic* logic = Logic(world());
    if (logic == nullptr) return;
    logic->LeaveEndOfRound(false);
    if (const game::Session* session = game::Session::Of(world()))
        if (game::LevelCam* cam = session->levelCam.Get()) cam->ReturnToMenu();
}

}  // namespace ui

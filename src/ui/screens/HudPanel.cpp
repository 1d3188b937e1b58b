#include "ui/screens/HudPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/session/GameLogic.h"
#include "game/session/ScreenSwitcher.h"
#include "game/session/Session.h"

namespace game {

namespace {
void Write(const engine::Handle<engine::ui::Text>& label, int value) {
    if (engine::ui::Text* text = label.Get()) text->SetText(std::to_string(value));
}
Character* LiveCharacter(const engine::World& world) {
    const Session* session = Session::Of(world);
    Character* c = session != nullptr ? session->character() : nullptr;
    return c != nullptr && !c->IsDead() ? c : nullptr;
}
}  // namespace

void HudPanel::Awake() {
    if (Round* round = Round::Of(world())) round->events.Subscribe(*this, *this);
}

void HudPanel::OnDestroy() {
    if (Round* round = Round::Of(world())) round->events.Unsubscribe(*this);
}

void HudPanel::Init() {
    m_milestonesReached = 0;
    const Round* round = Round::Of(world());
    const RoundStats stats = round != nullptr ? round->stats : RoundStats{};
    UpdateScore(stats.distance);
    UpdateCoins(stats.coinsCollected);
    UpdateGems(stats.gemsCollected);
    if (const Character* c = LiveCharacter(world())) UpdateHearts(c->currentHealth(), c->maxHealth());
    ShowPauseButton(true);
}

void HudPanel::ShowSuperPower(PowerupType /*powerup*/) {}
void HudPanel::UpdateCoins(int newCoin) { Write(textCoins, newCoin); }
void HudPanel::UpdateGems(int newGems) { Write(textGems, newGems); }
void HudPanel::UpdateScore(int newScore) { Write(textScore, newScore); }
void HudPanel::TriggerRewardItem(int /*index*/) { ++m_milestonesReached; }
void HudPanel::TriggerProgressAnim(bool /*goal*/) {}
void HudPanel::UpdateMilestonePosition(float /*offset*/) {}

void HudPanel::ShowPauseButton(bool newState) {
    if (engine::GameObject* button = pauseButton.Get()) button->SetActive(newState);
}

void HudPanel::UpdateHearts(int shown, int /*maxHearts*/) {
    for (size_t i = 0; i < hearts.size(); ++i)
        if (engine::GameObject* heart = hearts[i].Get()) heart->SetActive(static_cast<int>(i) < shown);
}

void HudPanel::Hop() {
    if (Character* c = LiveCharacter(world())) c->TriggerHop();
}
void HudPanel::Attack() {
    if (Character* c = LiveCharacter(world())) c->TriggerAttack();
}
void HudPanel::Block() {
    if (Character* c = LiveCharacter(world())) c->TriggerBlock();
}

void HudPanel::Pause() {
    const Session* session = Session::Of(world());
    if (ScreenSwitcher* screens = session != nullptr ? session->screens.Get() : nullptr)
        screens->Transition(PanelID::Pause);
}

void HudPanel::QuitGame() {
    const Session* session = Session::Of(world());
    if (GameLogic* logic = session != nullptr ? session->gameLogic.Get() : nullptr) logic->ForfeitRound();
    world().time().SetTimeScale(1);
}

}  // namespace game

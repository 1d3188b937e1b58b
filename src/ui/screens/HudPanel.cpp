#include "ui/screens/HudPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/progression/GameTables.h"
#include "game/progression/SaveGame.h"
#include "game/session/GameLogic.h"
#include "game/session/LevelCam.h"
#include "game/session/ScreenSwitcher.h"
#include "game/session/Session.h"
#include "ui/screens/MilestoneUIElement.h"
#include "ui/screens/PowerIcons.h"

namespace ui {

namespace {
// Writes `value` when it differs from what the label shows.
void Write(const engine::Handle<engine::ui::Text>& label, int value, int& shown) {
    if (value == shown) return;
    if (engine::ui::Text* text = label.Get()) text->SetText(std::to_string(value));
    shown = value;
}
}  // namespace

void HudPanel::Awake() {
    if (game::Round* round = game::Round::Of(world())) round->events.Subscribe(*this, *this);
    if (engine::ui::RectTransform* strip = milestoneScroller.Get()) m_resetMilestonePosition = strip->transform().localPosition();
    m_currentMilestonePosition = m_resetMilestonePosition;
}

void HudPanel::OnDestroy() {
    if (game::Round* round = game::Round::Of(world())) round->events.Unsubscribe(*this);
}

void HudPanel::OnEnable() {
    ShowHudLayout();
    SetTouchButtonsLive(true);
    // What the round holds now: a continue or a screen change may have
    // changed it while the HUD was hidden.
    if (const game::Round* round = game::Round::Of(world())) {
        UpdateScore(round->stats.distance);
        UpdateCoins(round->stats.coinsCollected);
        UpdateGems(round->stats.gemsCollected);
    }
}

void HudPanel::OnDisable() { SetTouchButtonsLive(false); }

void HudPanel::SetTouchButtonsLive(bool live) {
    if (game::Round* round = game::Round::Of(world())) round->touchButtonsShown = live;
}

void HudPanel::Init() {
    SpawnMilestones();
    ShowSuperpowerIcons();
    UpdateMilestonePosition(0);
}

void HudPanel::ShowHudLayout() {
    const game::SaveGame* save = world().GetService<game::SaveGame>();
    const int chosen = save != nullptr ? save->record().hudLayout : 0;
    // A layout index the game does not have (an older or edited save) shows
    // the first layout rather than no buttons at all.
    const int index = chosen >= 0 && chosen < static_cast<int>(hudLayouts.size()) ? chosen : 0;
    for (size_t i = 0; i < hudLayouts.size(); ++i)
        if (engine::GameObject* layout = hudLayouts[i].Get()) layout->SetActive(static_cast<int>(i) == index);
}

void HudPanel::SpawnMilestones() {
    MilestoneUIElement* element = rewardElement.Get();
    if (element == nullptr) return;
    engine::GameObject& templ = element->gameObject();
    // The template stays hidden; each marker is switched on whole before it
    // is filled, so its animator finds every part it animates.
    templ.SetActive(false);
    game::GameTables* tables = world().GetService<game::GameTables>();
    const size_t goals = tables != nullptr ? tables->milestones.size() : 0;
    // The last round's markers are kept and put back as fresh copies of the
    // template would be, in order; from the first one that cannot be (or
    // past the table's end) they go, and fresh copies follow, so the strip's
    // markers stay in the table's order.
    size_t kept = 0;
    for (size_t i = 0; i < m_markers.size(); ++i) {
        MilestoneUIElement* marker = m_markers[i].Get();
        if (kept == i && kept < goals && marker != nullptr && marker->ResetLike(*element)) {
            ++kept;
        } else if (marker != nullptr) {
            world().Destroy(marker->gameObject());
        }
    }
    m_markers.resize(kept);
    if (tables != nullptr) {
        const engine::Vec3 refPos = templ.transform().localPosition();
        for (size_t i = 0; i < goals; ++i) {
            game::Milestone& milestone = tables->milestones[i];
            MilestoneUIElement* marker = i < kept ? m_markers[i].Get() : nullptr;
            if (marker == nullptr) {
                engine::GameObject* copy = world().Instantiate(templ, templ.transform().parent());
                marker = copy != nullptr ? copy->GetComponent<MilestoneUIElement>() : nullptr;
                if (marker == nullptr) continue;
                m_markers.emplace_back(marker);
            }
            marker->gameObject().SetActive(true);
            const int kind = static_cast<int>(milestone.reward) - 1;
            const engine::Sprite icon = kind >= 0 && kind < static_cast<int>(rewardSprites.size())
                                            ? rewardSprites[static_cast<size_t>(kind)]
                                            : engine::Sprite{};
            marker->Init(milestone, refPos, stepSizeInPixels, icon);
        }
    }
    m_currentMilestonePosition = m_resetMilestonePosition;
}

void HudPanel::ShowSuperpowerIcons() {
    for (const auto& handle : superpowerIcons)
        if (engine::ui::Image* icon = handle.Get()) icon->gameObject().SetActive(false);
    const game::Round* round = game::Round::Of(world());
    if (round == nullptr) return;
    size_t slot = 0;
    for (game::PowerupType power : round->loadout.equippedPowerups) {
        if (slot >= superpowerIcons.size()) break;  // more powers than icons: the first ones show
        engine::ui::Image* icon = superpowerIcons[slot++].Get();
        if (icon == nullptr) continue;
        icon->SetSprite(PowerIcon(round->loadout, power));
        icon->gameObject().SetActive(true);
    }
}

void HudPanel::ShowSuperPower(game::PowerupType powerup) {
    const game::Round* round = game::Round::Of(world());
    if (engine::ui::Image* image = superpowerImage.Get(); image != nullptr && round != nullptr)
        image->SetSprite(PowerIcon(round->loadout, powerup));
    // Off and on again: the banner's entrance plays again even while it shows.
    if (engine::GameObject* banner = superpowerPanel.Get()) {
        banner->SetActive(false);
        banner->SetActive(true);
    }
}

void HudPanel::UpdateCoins(int newCoin) { Write(coinText, newCoin, m_coins); }
void HudPanel::UpdateGems(int newGems) { Write(gemText, newGems, m_gems); }
void HudPanel::UpdateScore(int newScore) { Write(scoreText, newScore, m_score); }

void HudPanel::TriggerRewardItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_markers.size())) return;
    if (MilestoneUIElement* marker = m_markers[static_cast<size_t>(index)].Get()) marker->ShowReached();
}

void HudPanel::TriggerProgressAnim(bool goal) {
    if (engine::Animator* meter = progressAnimator.Get()) meter->SetTrigger(goal ? "Goal" : "Step");
}

void HudPanel::UpdateMilestonePosition(float offset) {
    engine::ui::RectTransform* strip = milestoneScroller.Get();
    if (strip == nullptr) return;
    engine::Vec3 at = m_resetMilestonePosition;
    at.x -= static_cast<float>(stepSizeInPixels) * offset;
    if (at.x == m_currentMilestonePosition.x && at.y == m_currentMilestonePosition.y) return;
    strip->transform().SetLocalPosition(at);
    m_currentMilestonePosition = at;
}

void HudPanel::ShowPauseButton(bool newState) {
    if (engine::GameObject* button = pauseButton.Get()) button->SetActive(newState);
}

void HudPanel::Pause() {
    const game::Session* session = game::Session::Of(world());
    if (game::ScreenSwitcher* screens = session != nullptr ? session->screens.Get() : nullptr)
        screens->Transition(game::PanelID::Pause);
}

void HudPanel::QuitGame() {
    const game::Session* session = game::Session::Of(world());
    game::GameLogic* logic = session != nullptr ? session->gameLogic.Get() : nullptr;
    if (logic == nullptr) return;
    if (const game::Character* c = session->character(); c != nullptr && c->IsHuge())
        engine::audio::Audio::Stop("MUS_Sting_TumoHuge_Loop");
    if (game::LevelCam* cam = session->levelCam.Get()) {
        cam->ShowTumoHugeBackground(false);
        cam->ReturnToMenu();
    }
    // Nothing of the round reaches the save.
    logic->ForfeitRound();
    world().time().SetTimeScale(1);
    // The main menu cannot start a round yet, so the level starts again
    // from its first kit, as leaving the end-of-round screen does.
    logic->StartGameNextFrame();
    if (game::ScreenSwitcher* screens = session->screens.Get()) screens->SwitchToScreen(game::PanelID::Pause, game::PanelID::HUD);
}

}  // namespace ui

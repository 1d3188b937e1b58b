/*
 * Each frame, turns a back press or a loss of focus into a change to the pause screen, provided
 * RoundIsPausable agrees. Update carries one flag from frame to frame to tell whose back press it
 * is.
 */
#include "ui/screens/RoundPauser.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/character/Character.h"
#include "game/session/Session.h"
#include "services/AdManager.h"
#include "ui/framework/PanelManager.h"

namespace ui {

bool RoundPauser::RoundIsPausable() const {
    const PanelManager* panels = PanelManager::Of(world());
    if (panels == nullptr || !panels->IsScreenEnabled(PanelID::HUD) || panels->IsScreenEnabled(PanelID::Pause) ||
        panels->inputBlocked())
        return false;
    if (!world().runSwitch() || world().time().timeScale() == 0) return false;
    if (const services::AdManager* ads = services::AdManager::Of(world()); ads != nullptr && ads->showing())
        return false;
    const game::Session* session = game::Session::Of(world());
    const game::Character* character = session != nullptr ? session->character() : nullptr;
    return character != nullptr && !character->IsDead();
}

void RoundPauser::Update() {
    PanelManager* panels = PanelManager::Of(world());
    engine::Input* input = world().GetService<engine::Input>();
    // The flag is renewed before the early returns, so it stays true to the screens even in frames
    // without input.
    const bool pauseWasShown = m_pauseShown;
    m_pauseShown = panels != nullptr && panels->IsScreenEnabled(PanelID::Pause);
    if (input == nullptr || panels == nullptr) return;
    const bool back = input->GetKeyDown(engine::KeyCode::Escape) && !pauseWasShown;
    if (!back && !input->focusLostThisFrame()) return;
    if (!RoundIsPausable()) return;
    // Taken only once the pause is certain, so a refused press stays available to others.
    if (back) input->UseKeyDown(engine::KeyCode::Escape);
    panels->Transition(PanelID::Pause);
    // Reads the result back rather than assuming the transition took effect at once.
    m_pauseShown = panels->IsScreenEnabled(PanelID::Pause);
}

}  // namespace ui

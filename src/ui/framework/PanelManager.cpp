#include "ui/framework/PanelManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/session/Session.h"

namespace ui {

void PanelManager::Awake() {
    game::Session* session = game::Session::Of(world());
    if (session == nullptr) return;
    if (session->screens && session->screens.Get() != this)
        engine::Log::Warning("A second PanelManager was created; it replaces the first");
    session->screens = this;
}

void PanelManager::OnDestroy() {
    game::Session* session = game::Session::Of(world());
    if (session != nullptr && session->screens == this) session->screens = nullptr;
}

// The panel table and its transitions are written with panel navigation.
void PanelManager::Transition(PanelID /*panelId*/) {}
void PanelManager::SwitchToScreen(PanelID /*fromScreen*/, PanelID /*toScreen*/) {}
void PanelManager::EnableOnlyScreen(PanelID /*panelToLeaveOn*/) {}

}  // namespace ui

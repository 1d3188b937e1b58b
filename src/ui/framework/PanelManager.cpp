#include "ui/framework/PanelManager.h"

namespace ui {

engine::Handle<PanelManager> PanelManager::Instance;

// The panel table and its transitions are written by the panel navigation issue.
void PanelManager::Transition(PanelID /*panelId*/) {}
void PanelManager::SwitchToScreen(PanelID /*fromScreen*/, PanelID /*toScreen*/) {}
void PanelManager::EnableOnlyScreen(PanelID /*panelToLeaveOn*/) {}

}  // namespace ui

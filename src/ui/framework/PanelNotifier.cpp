/*
 * Lets a component inside a screen ask the PanelManager for screen changes, either from its own
 * panel to one other or through two lists.
 */
#include "ui/framework/PanelNotifier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"

namespace ui {

void PanelNotifier::Switch() {
    // Searched for once and then kept; the search includes inactive objects.
    if (!parentPanel) parentPanel = gameObject().GetComponentInParent<Panel>(true);
    Panel* parent = parentPanel.Get();
    if (!parent) {
        engine::Log::Errorf("Can't find Panel component anywhere above '{}' in the hierarchy", gameObject().name());
        return;
    }
    if (PanelManager* panels = PanelManager::Of(world())) panels->SwitchToScreen(parent->id, panelToSwitchTo);
}

void PanelNotifier::TransitionAll() {
    PanelManager* panels = PanelManager::Of(world());
    if (!panels) return;
    // Enabling comes first, so an id in both lists is told "Off" last.
    for (PanelID id : panelsToEnable) panels->EnableScreen(id);
    for (PanelID id : panelsToDisable) panels->DisableScreen(id);
}

}  // namespace ui

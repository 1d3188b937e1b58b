/*
 * Ties the popup queue to the panel manager: showing, hiding and the test for a visible popup all
 * go through the Popups screen. Without a panel manager nothing is shown and IsShowing is false,
 * so a new request does not wait.
 */
#include "ui/framework/PopupWindowUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/framework/PanelManager.h"
#include "ui/framework/PopupWindowContainer.h"

namespace ui {

void PopupWindowUI::Show() {
    if (PanelManager* panels = PanelManager::Of(world())) panels->EnableScreen(PopupPanelId);
}

void PopupWindowUI::Hide() {
    if (PanelManager* panels = PanelManager::Of(world())) panels->DisableScreen(PopupPanelId);
}

bool PopupWindowUI::IsShowing() const {
    const PanelManager* panels = PanelManager::Of(world());
    return panels && panels->IsScreenEnabled(PopupPanelId);
}

PopupWindowContainer* PopupWindowUI::ShowContainer(PopupIDs popupId) {
    // The children are searched once, so a layout added below later is not found; handles that no
    // longer resolve are skipped.
    if (!m_collected) {
        for (PopupWindowContainer* c : gameObject().GetComponentsInChildren<PopupWindowContainer>(true))
            popups.emplace_back(c);
        m_collected = true;
    }
    PopupWindowContainer* match = nullptr;
    for (const auto& handle : popups) {
        PopupWindowContainer* c = handle.Get();
        if (!c) continue;
        const bool wanted = c->popupId == popupId;
        c->gameObject().SetActive(wanted);
        if (wanted) match = c;
    }
    // With no match, the loop has already deactivated all the layouts it reached.
    if (!match)
        engine::Log::Errorf("No popup layout '{}' under '{}': the popup is dropped", engine::EnumName(popupId),
                            gameObject().name());
    return match;
}

}  // namespace ui

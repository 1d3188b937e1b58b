#pragma once
// The popup controller of the game: shows popups on the Popups screen, with
// the window layouts (PopupWindowContainer) found below it on first use.
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "ui/framework/PopupMessageBase.h"

namespace ui {

class PopupWindowUI : public engine::ComponentT<PopupWindowUI, PopupMessageBase> {
    HOPRUN_COMPONENT("PopupWindowUI")
    PopupWindowUI() = default;
    PopupWindowUI(const PopupWindowUI& other) : ComponentT(other) {}

    void Show() override;
    void Hide() override;
    bool IsShowing() const override;
    // Activates the layouts with this id, deactivates the others; the last
    // match, or null (logged) when there is none.
    PopupWindowContainer* ShowContainer(PopupIDs popupId) override;

private:
    std::vector<engine::Handle<PopupWindowContainer>> popups;
    bool m_collected = false;
};

}  // namespace ui

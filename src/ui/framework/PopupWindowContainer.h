#pragma once
// One popup window layout, on its own object below the popup controller.
// Any of its parts may be left empty; an absent label is skipped.
//
// The labels are the interface's text components for now: the controller
// writes a line's text into them through its line lookup (see
// PopupMessageBase::lineLookup).
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "ui/framework/PopupInfo.h"

namespace ui {

class PopupWindowContainer : public engine::ComponentT<PopupWindowContainer> {
    HOPRUN_COMPONENT("PopupWindowContainer")
    PopupIDs popupId = PopupIDs::Default;
    engine::Handle<engine::GameObject> cancelButton;
    engine::Handle<engine::ui::Text> titleText;
    engine::Handle<engine::ui::Text> messageText;
    engine::Handle<engine::GameObject> imageContainer;
    std::vector<engine::Handle<engine::ui::Text>> confirmButtonText;
    engine::Handle<engine::ui::Text> cancelButtonText;

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace ui

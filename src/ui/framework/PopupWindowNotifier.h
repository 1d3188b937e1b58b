#pragma once
// Lets a button raise a popup of one layout, with no texts or actions of its
// own, on the panel manager's popup controller.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "ui/framework/PopupInfo.h"

namespace ui {

class PopupWindowNotifier : public engine::ComponentT<PopupWindowNotifier> {
    HOPRUN_COMPONENT("PopupWindowNotifier")
    PopupIDs popupID = PopupIDs::Default;

    void ShowPopup();
};

}  // namespace ui

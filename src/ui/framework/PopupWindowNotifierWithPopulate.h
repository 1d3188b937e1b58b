#pragma once
// Lets a button raise a popup described in the template (lines, pictures,
// bound confirm and cancel actions). The same description is queued each
// time; on Android its message is first replaced by messageOverrideAndroid
// when that is set (and stays replaced).
#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "ui/framework/PopupInfo.h"

namespace ui {

class PopupWindowNotifierWithPopulate : public engine::ComponentT<PopupWindowNotifierWithPopulate> {
    HOPRUN_COMPONENT("PopupWindowNotifierWithPopulate")
    PopupWindowNotifierWithPopulate() : popupInfo(std::make_shared<PopupInfo>()) {}
    // A copy describes the same popup but owns its own description.
    PopupWindowNotifierWithPopulate(const PopupWindowNotifierWithPopulate& other)
        : ComponentT(other), popupInfo(std::make_shared<PopupInfo>(*other.popupInfo)) {}

    std::shared_ptr<PopupInfo> popupInfo;

    void ShowPopup();

    // Template fields, written into popupInfo.
    void SetPopupId(PopupIDs v) { popupInfo->popupId = v; }
    void SetTitle(int v) { popupInfo->titleLabelsID = v; }
    void SetMessage(int v) { popupInfo->messageLabelsID = v; }
    void SetMessageSubstrings(std::vector<std::string> v) { popupInfo->messageSubstrings = std::move(v); }
    void SetConfirmLabels(std::vector<int> v) { popupInfo->confirmLabelsID = std::move(v); }
    void SetConfirmSubstrings(std::vector<std::string> v) { popupInfo->confirmSubstrings = std::move(v); }
    void SetCancelLabel(int v) { popupInfo->cancelLabelsID = v; }
    void SetMessageOverrideAndroid(int v) { popupInfo->messageOverrideAndroid = v; }
    void SetImageTemplate(std::string v) { popupInfo->imageTemplate = std::move(v); }
    void SetBoundConfirm(engine::ui::ActionList v) { popupInfo->boundConfirm = std::move(v); }
    void SetBoundCancel(engine::ui::ActionList v) { popupInfo->boundCancel = std::move(v); }

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace ui

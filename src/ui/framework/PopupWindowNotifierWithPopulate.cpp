/*
 * Hands the controller the shared description itself, not a copy, so a later change to popupInfo
 * also reaches a popup still waiting in the queue. Bound actions are resolved on waking and
 * remapped through the clone map.
 */
#include "ui/framework/PopupWindowNotifierWithPopulate.h"

#include "ui/framework/PopupMessageBase.h"

namespace ui {
void PopupWindowNotifierWithPopulate::ShowPopup() {
#if defined(__ANDROID__)
    if (popupInfo->messageOverrideAndroid != kNoLine) popupInfo->messageLabelsID = popupInfo->messageOverrideAndroid;
#endif
    if (PopupMessageBase* popups = PopupMessageBase::Of(*this)) popups->PopupOrQueue(popupInfo);
}

void PopupWindowNotifierWithPopulate::Awake() {
    popupInfo->boundConfirm.Resolve(gameObject());
    popupInfo->boundCancel.Resolve(gameObject());
}

void PopupWindowNotifierWithPopulate::RemapReferences(const engine::CloneMap& map) {
    popupInfo->boundConfirm.Remap(map);
    popupInfo->boundCancel.Remap(map);
}

}  // namespace ui

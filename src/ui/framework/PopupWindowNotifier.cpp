/*
 * Queues a popup described by its layout id alone, if a controller exists.
 */
#include "ui/framework/PopupWindowNotifier.h"

#include "ui/framework/PopupMessageBase.h"

namespace ui {

void PopupWindowNotifier::ShowPopup() {
    if (PopupMessageBase* popups = PopupMessageBase::Of(*this)) popups->PopupOrQueue(popupID);
}

}  // namespace ui

/*
 * Passes every handle of a popup layout, the confirm labels one by one, through the clone map.
 */
#include "ui/framework/PopupWindowContainer.h"

namespace ui {

void PopupWindowContainer::RemapReferences(const engine::CloneMap& map) {
    map.Remap(cancelButton);
    map.Remap(titleText);
    map.Remap(messageText);
    map.Remap(imageContainer);
    for (auto& t : confirmButtonText) map.Remap(t);
    map.Remap(cancelButtonText);
}

}  // namespace ui

/*
 * Collects the pages, gives each its first state and moves the selection between them; menus,
 * numMenus and currentIndex are rebuilt together by RefreshRadios.
 */
#include "ui/framework/RadioController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ui/framework/RadioMenu.h"

namespace ui {

void RadioController::RefreshRadios() {
    if (!initalized) Initialize();
    menus.clear();
    if (engine::ui::RectTransform* container = screenContainer.Get())
        for (RadioMenu* m : container->gameObject().GetComponentsInChildren<RadioMenu>(true)) menus.emplace_back(m);
    numMenus = static_cast<int>(menus.size());
    for (int i = 0; i < numMenus; ++i)
        if (RadioMenu* m = menus[static_cast<size_t>(i)].Get()) m->Initialize(i == defaultIndex);
    currentIndex = defaultIndex;
}

void RadioController::SetScreen(int index) {
    // With three pages and page 1 current, index 5 is ignored, while -2 passes and is clamped to
    // page 0.
    if (index == currentIndex || index > numMenus || numMenus == 0) return;
    // RefreshRadios stores defaultIndex unchecked, so currentIndex may lie outside the pages.
    if (currentIndex >= 0 && currentIndex < numMenus)
        if (RadioMenu* m = menus[static_cast<size_t>(currentIndex)].Get()) m->DeselectRadioMenu();
    currentIndex = std::clamp(index, 0, numMenus - 1);
    if (RadioMenu* m = menus[static_cast<size_t>(currentIndex)].Get()) m->SelectRadioMenu();
}

}  // namespace ui

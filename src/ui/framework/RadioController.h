#pragma once
// Tabbed pages switched like radio buttons: the RadioMenu pages below
// screenContainer, one selected at a time.
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace ui {

class RadioMenu;

class RadioController : public engine::ComponentT<RadioController> {
    HOPRUN_COMPONENT("RadioController")
    engine::Handle<engine::ui::RectTransform> screenContainer;
    int defaultIndex = 0;
    std::vector<engine::Handle<RadioMenu>> menus;
    int numMenus = 0;
    int currentIndex = -1;
    bool initalized = false;  // never set: every refresh starts over

    int CurrentIndex() const { return currentIndex; }
    // Collects the pages, selects defaultIndex and deselects the others.
    void RefreshRadios();
    void Initialize() { currentIndex = -1; }
    // Nothing for the current page or an index above the page count; else
    // deselects the current page and selects the index clamped to the pages.
    void SetScreen(int index);
    void NextScreen() { SetScreen(currentIndex + 1); }
    void PreviousScreen() { SetScreen(currentIndex - 1); }

    void Awake() override { RefreshRadios(); }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(screenContainer); }
};

}  // namespace ui

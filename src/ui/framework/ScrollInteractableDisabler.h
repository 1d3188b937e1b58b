#pragma once
// Makes a list's contents untappable while the list is flung faster than
// cutoffSpeed (canvas units per second), so a tap that stops a fling does not
// also press the item under the finger.
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

namespace ui {

class ScrollInteractableDisabler : public engine::ComponentT<ScrollInteractableDisabler> {
    HOPRUN_COMPONENT("ScrollInteractableDisabler")
    float cutoffSpeed = 10;
    std::vector<engine::Handle<engine::ui::CanvasGroup>> targetCanvasGroups;
    engine::Handle<engine::ui::ScrollRect> scrollRect;
    float speed = 0;
    bool isScrolling = false;

    void ToggleInteractable(bool interactable);

    void Awake() override;
    void OnEnable() override { isScrolling = false; }
    void OnDisable() override { isScrolling = false; }
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace ui

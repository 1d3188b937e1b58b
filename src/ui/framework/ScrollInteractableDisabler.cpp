/*
 * Compares the list's speed with the cutoff on each update and switches the target canvas groups
 * when the state flips.
 */
#include "ui/framework/ScrollInteractableDisabler.h"

#include "engine/core/GameObject.h"

namespace ui {

void ScrollInteractableDisabler::Awake() { scrollRect = gameObject().GetComponent<engine::ui::ScrollRect>(); }

void ScrollInteractableDisabler::ToggleInteractable(bool interactable) {
    for (const auto& h : targetCanvasGroups)
        if (engine::ui::CanvasGroup* g = h.Get()) g->SetInteractable(interactable);
}

void ScrollInteractableDisabler::Update() {
    const engine::ui::ScrollRect* list = scrollRect.Get();
    if (!list) return;
    speed = list->velocity().Length();
    // Groups are written only on a crossing, not every frame. With a cutoff of 10, speed 12 turns
    // them off and exactly 10 turns them on again.
    if (speed > cutoffSpeed && !isScrolling) {
        isScrolling = true;
        ToggleInteractable(false);
    } else if (speed <= cutoffSpeed && isScrolling) {
        isScrolling = false;
        ToggleInteractable(true);
    }
}

void ScrollInteractableDisabler::RemapReferences(const engine::CloneMap& map) {
    for (auto& g : targetCanvasGroups) map.Remap(g);
}

}  // namespace ui

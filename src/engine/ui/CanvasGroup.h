#pragma once
// Fades and switches off a whole UI subtree.
//
// alpha multiplies down the tree (a group inside a half-transparent group at
// alpha 0.5 draws at 0.25); interactable and blocksRaycasts are and-ed down
// the tree. A group with ignoreParentGroups starts afresh from its own values.
// A switched-off group component has no effect.
//
// With blocksRaycasts false nothing below is hit: a press passes through to
// whatever lies underneath. With interactable false, controls below are still
// hit (they keep a press from reaching what lies under them) but ignore it.
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public ComponentT<CanvasGroup> {
    HOPRUN_COMPONENT("CanvasGroup")
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float a);
    void SetInteractable(bool on) { interactable = on; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }

    // Animation tracks: "alpha", and "interactable" / "blocksRaycasts" as
    // 0 or 1 (on from 0.5).
    bool SetAnimatedFloat(std::string_view property, float value) override;

    // The values in force for this object after every group above it.
    struct Effective {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effective Resolve(const GameObject& object);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui

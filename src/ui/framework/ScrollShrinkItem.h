#pragma once
// An item of a ScrollShrink list.
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace ui {

class ScrollShrinkItem : public engine::ComponentT<ScrollShrinkItem> {
    HOPRUN_COMPONENT("ScrollShrinkItem")
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::ui::RectTransform> rectTransform;  // its own, taken at creation

    // With an animator: its float "Scale"; else the local scale on all axes.
    // Nothing while the item's object is inactive.
    void SetScale(float scale);

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(anim); }
};

}  // namespace ui

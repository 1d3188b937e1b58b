#pragma once
// A scroll list whose items shrink toward its edges: an item at the centre
// of the window has scale 1; within edgeShrinkProximity units of either edge
// it shrinks linearly to 0 at the edge, held between minScale and maxScale.
// The arrows are told "Off" every frame (nothing turns them on).
#include <span>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace ui {

class ScrollShrinkItem;

class ScrollShrink : public engine::ComponentT<ScrollShrink> {
    HOPRUN_COMPONENT("ScrollShrink")
    enum class Directions : int { Horizontal = 0, Vertical = 1 };

    Directions direction = Directions::Horizontal;
    engine::Handle<engine::Animator> leftArrowAnim;
    engine::Handle<engine::Animator> rightArrowAnim;
    float edgeShrinkProximity = 100;
    float minScale = 0;
    float maxScale = 1;

    engine::Handle<engine::ui::ScrollRect> scrollRect;
    engine::Handle<engine::ui::RectTransform> content;
    engine::Handle<engine::ui::RectTransform> viewport;
    std::vector<engine::Handle<ScrollShrinkItem>> scrollItems;
    bool showLeftArrow = false;
    bool showRightArrow = false;
    float scale = 1, proxToLeft = 0, proxToRight = 0;

    // The scale of an item at `p` (its position plus the content's, along the
    // axis) in a window `viewSize` long.
    float ScaleAt(float p, float viewSize) const;

    void OnEnable() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void TakeList();
};

inline std::span<const engine::EnumMember<ScrollShrink::Directions>> EnumMembers(ScrollShrink::Directions) {
    using D = ScrollShrink::Directions;
    static constexpr engine::EnumMember<D> kMembers[] = {{D::Horizontal, "Horizontal"}, {D::Vertical, "Vertical"}};
    return kMembers;
}

}  // namespace ui

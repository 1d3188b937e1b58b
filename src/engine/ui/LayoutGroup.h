#pragma once
// Places the active children of its object one after another, top to bottom
// (Vertical) or left to right (Horizontal), with padding and spacing, each at
// its own size; with controlChildCross the children are stretched across
// (full width in a vertical list, full height in a horizontal one). With
// fitContent the object's own size along the axis follows its children, which
// is what a scroll list's content needs. Lists built at run time (summary
// entries, shop rows) need no positions of their own.
//
// Children are placed before they are drawn each frame; their anchors and
// pivots are set to the list's start corner.
#include <span>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform;

enum class LayoutDirection { Vertical, Horizontal };

inline std::span<const EnumMember<LayoutDirection>> EnumMembers(LayoutDirection) {
    static constexpr EnumMember<LayoutDirection> kMembers[] = {{LayoutDirection::Vertical, "Vertical"},
                                                               {LayoutDirection::Horizontal, "Horizontal"}};
    return kMembers;
}

class LayoutGroup : public ComponentT<LayoutGroup> {
    HOPRUN_COMPONENT("LayoutGroup")
    LayoutDirection direction = LayoutDirection::Vertical;
    float spacing = 0;
    // Left, right, top, bottom, in canvas units.
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    bool controlChildCross = true;
    bool fitContent = false;

    // Places the children inside `self` (already laid out in its parent).
    void Arrange(RectTransform& self);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui

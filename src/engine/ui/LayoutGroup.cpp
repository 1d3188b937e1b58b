/*
 * Lines up the active children of an object along one axis and can then fit the object to them.
 * Awake and OnDestroy tie the group to the object's RectTransform; Arrange does the placing with a
 * running offset, `along`, that starts at the leading padding and grows by child sizes and
 * spacing. A child's anchors are set before its rect is read, since a stretched size follows from
 * them.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutGroup::Awake() {
    if (auto* rt = RectTransform::Of(gameObject())) rt->Attach(this);
}

void LayoutGroup::OnDestroy() {
    if (auto* rt = RectTransform::Of(gameObject())) rt->Detach(this);
}

void LayoutGroup::Arrange(RectTransform& self) {
    const bool vertical = direction == LayoutDirection::Vertical;
    float along = vertical ? paddingTop : paddingLeft;
    int placed = 0;
    for (Transform* child : self.transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf()) continue;
        RectTransform* rt = RectTransform::Of(go);
        if (!rt) continue;
        // Counted after the skips above, so hidden children leave no gap.
        if (placed++ > 0) along += spacing;
        if (vertical) {
            // Anchored to the top-left corner (or stretched across).
            if (controlChildCross) {
                rt->SetAnchors({0, 1}, {1, 1});
                rt->SetSizeDelta({-(paddingLeft + paddingRight), rt->sizeDelta().y});
            } else {
                rt->SetAnchors({0, 1}, {0, 1});
            }
            const Vec2 size{rt->rect().width, rt->sizeDelta().y};
            // With padding 10 left, 30 right and pivot.x 0.5, a stretched child gets ax = 10 - 0.5
            // * 40 = -10: its centre lies 10 left of the parent's.
            const Vec2 pivot = rt->pivot();
            // Left edge at paddingLeft: the pivot sits pivot.x of the width in.
            const float ax = controlChildCross ? paddingLeft - pivot.x * (paddingLeft + paddingRight)
                                               : paddingLeft + size.x * pivot.x;
            rt->SetAnchoredPosition({ax, -(along + size.y * (1 - pivot.y))});
            along += size.y;
        } else {
            if (controlChildCross) {
                rt->SetAnchors({0, 0}, {0, 1});
                rt->SetSizeDelta({rt->sizeDelta().x, -(paddingTop + paddingBottom)});
            } else {
                rt->SetAnchors({0, 1}, {0, 1});
            }
            const Vec2 size{rt->sizeDelta().x, rt->rect().height};
            const Vec2 pivot = rt->pivot();
            const float ay = controlChildCross ? paddingBottom - pivot.y * (paddingTop + paddingBottom)
                                               : -(paddingTop + size.y * (1 - pivot.y));
            rt->SetAnchoredPosition({along + size.x * pivot.x, ay});
            along += size.x;
        }
    }
    // Two children of 20, spacing 4 and padding 5 at both ends give 54; an empty list keeps just
    // its padding.
    along += vertical ? paddingBottom : paddingRight;
    if (fitContent) self.SetSizeWithCurrentAnchors(vertical ? 1 : 0, along);
}

}  // namespace engine::ui

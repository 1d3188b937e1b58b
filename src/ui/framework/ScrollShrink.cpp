/*
 * Scales list items by their distance from the window's edges. Enabling the component looks up the
 * list and gathers its items; Update then combines each item's position with the content's, asks
 * ScaleAt for the factor and writes it to the item's transform. Items added under the content
 * later are picked up at the next enable.
 */
#include "ui/framework/ScrollShrink.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ui/framework/ScrollShrinkItem.h"

namespace ui {

void ScrollShrink::TakeList() {
    scrollRect = gameObject().GetComponent<engine::ui::ScrollRect>();
    engine::ui::ScrollRect* list = scrollRect.Get();
    content = list ? list->content.Get() : nullptr;
    viewport = list ? list->viewRect() : nullptr;
    const bool vertical = direction == Directions::Vertical;
    // The content pivots on its top or left edge and the window on its middle, along the scroll
    // axis only; the other axis keeps its pivot.
    if (engine::ui::RectTransform* c = content.Get())
        c->SetPivot(vertical ? engine::Vec2{c->pivot().x, 1} : engine::Vec2{0, c->pivot().y});
    if (engine::ui::RectTransform* v = viewport.Get())
        v->SetPivot(vertical ? engine::Vec2{v->pivot().x, 0.5f} : engine::Vec2{0.5f, v->pivot().y});
    scrollItems.clear();
    if (engine::ui::RectTransform* c = content.Get())
        for (ScrollShrinkItem* item : c->gameObject().GetComponentsInChildren<ScrollShrinkItem>(true))
            scrollItems.emplace_back(item);
}

void ScrollShrink::OnEnable() { TakeList(); }

// Takes p as an offset from the window's middle. With a window of 600 and a proximity of 100, p =
// 250 leaves 50 to the right edge, so the scale is 0.5; p = 320 is past the edge and gives 0
// before the limits. A proximity of 0 skips the division and gives 1. minScale must not exceed
// maxScale, as std::clamp requires.
float ScrollShrink::ScaleAt(float p, float viewSize) const {
    const float half = viewSize / 2;
    const float left = half + p, right = half - p;
    const float s = edgeShrinkProximity > 0
                        ? std::clamp(std::min(left, right), 0.0f, edgeShrinkProximity) / edgeShrinkProximity
                        : 1.0f;
    return std::clamp(s, minScale, maxScale);
}

void ScrollShrink::Update() {
    engine::ui::RectTransform* c = content.Get();
    engine::ui::RectTransform* v = viewport.Get();
    if (c && v) {
        const bool vertical = direction == Directions::Vertical;
        const float viewSize = vertical ? v->rect().height : v->rect().width;
        const float half = viewSize / 2;
        for (const auto& h : scrollItems) {
            ScrollShrinkItem* item = h.Get();
            engine::ui::RectTransform* rt = item ? item->rectTransform.Get() : nullptr;
            if (!rt) continue;
            const float p = vertical ? rt->anchoredPosition().y + c->anchoredPosition().y
                                     : rt->anchoredPosition().x + c->anchoredPosition().x;
            proxToLeft = half + p;
            proxToRight = half - p;
            scale = ScaleAt(p, viewSize);
            rt->SetLocalScale({scale, scale, scale});
        }
    }
    showLeftArrow = showRightArrow = false;
    if (engine::Animator* a = leftArrowAnim.Get()) a->SetTrigger(showLeftArrow ? "On" : "Off");
    if (engine::Animator* a = rightArrowAnim.Get()) a->SetTrigger(showRightArrow ? "On" : "Off");
}

void ScrollShrink::RemapReferences(const engine::CloneMap& map) {
    map.Remap(leftArrowAnim);
    map.Remap(rightArrowAnim);
}

}  // namespace ui

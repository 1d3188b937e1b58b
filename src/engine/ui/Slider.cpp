/*
 * A pointer position becomes a fraction along the track, then a value in the range, and the value
 * becomes anchors for the fill and the handle. FollowPointer, SetNormalizedValue and SetValue form
 * that path, and SetValue is where listeners are told. The silent setter and Awake store a clamped
 * value without telling them.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
    // The bounds may be given in reverse, and std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged. Infinities of either sign also land on the
    // lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    m_value = Clamp(v);
}

void Slider::SetValue(float v) {
    const float next = Clamp(v);
    // Compared after clamping, so dragging past the end of the range does not notify again.
    if (next == m_value) return;
    // Value and visuals are updated before the listeners run, so a listener that reads the slider
    // sees the new state.
    m_value = next;
    UpdateVisuals();
    onValueChanged.Invoke(m_value);
    valueChanged.Invoke(m_value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a reversed range too: with minValue 10, maxValue 0 and value 4 it gives (4 - 10) /
    // (0 - 10) = 0.6.
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::FollowPointer(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rectangle, so measuring in that same rectangle puts
    // the handle under the pointer.
    if (RectTransform* h = handleRect.Get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->parentRect();
    if (!area) area = RectTransform::Of(gameObject());
    if (!area) return;
    const Rect r = area->rect();
    const Vec2 local = area->ScreenToLocal(e.position);
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    float n = horizontal ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
    // The fraction so far counts from the left or bottom edge. A press a quarter of the way from
    // the left gives 0.75 when the direction is RightToLeft.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call records the press that OnDrag asks for through isPointerDown.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable() && isPointerDown()) FollowPointer(e);
}

void Slider::Awake() {
    Selectable::Awake();
    m_value = Clamp(m_value);
    onValueChanged.Resolve(gameObject());
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Repeated each frame, so silent value changes and edits to the range or direction show up as
    // well.
    UpdateVisuals();
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fillRect);
    map.Remap(handleRect);
    onValueChanged.Remap(map);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // With n = 0.3 the fill spans 0 to 0.3 and the handle sits at 0.3; reversed, the fill spans
    // 0.7 to 1 and the handle sits at 0.7.
    const float a = reverse ? 1 - n : 0, b = reverse ? 1 : n;  // the filled span
    const float at = reverse ? 1 - n : n;                      // where the handle sits
    if (RectTransform* f = fillRect.Get()) {
        if (horizontal)
            f->SetAnchors({a, 0}, {b, 1});
        else
            f->SetAnchors({0, a}, {1, b});
    }
    if (RectTransform* h = handleRect.Get()) {
        if (horizontal)
            h->SetAnchors({at, 0}, {at, 1});
        else
            h->SetAnchors({0, at}, {1, at});
    }
}

}  // namespace engine::ui

/*
 * Scrolls by changing the content's anchoredPosition. Drag events place the content relative to
 * where the drag began, while Step, run from LateUpdate, springs or glides it when no drag is on,
 * measures the drag's speed for the release and reports changes through valueChanged. Both paths
 * take the view and content boxes from UpdateBounds and the correction back to the edges from
 * CalculateOffset, and write through SetContentPosition.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Critically damped spring towards `target` (the classic smoothing step):
// `speed` carries over between calls.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below valid when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        speed = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

// How far the content shows when pulled `overStretching` past its edge:
// resistance grows the further it goes, never past the view's size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    // Pulling 100 units past the edge of a 100 unit view shows 1 - 1 / 1.55 of the view, about 35
    // units.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

}  // namespace

// Copies the settings only. Velocity, drag state, the last reported position and the valueChanged
// listeners start fresh, so the copy is at rest. The two handles are copied as they are and go
// through RemapReferences when a clone map is applied.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentT<ScrollRect>(other),
      InitializePotentialDragHandler(other),
      BeginDragHandler(other),
      DragHandler(other),
      EndDragHandler(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate) {}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(gameObject());
}

// Returns false, leaving both outputs untouched, when there is no view or no content.
bool ScrollRect::UpdateBounds(Bounds& view, Bounds& contentBounds) const {
    RectTransform* v = viewRect();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    const Rect vr = v->rect();
    view = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    // Content corners in the viewport's space.
    Vec2 corners[4];
    // Going through screen space and back takes in any scale or rotation between the content and
    // the viewport.
    c->GetWorldCorners(corners);
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    for (const Vec2& p : corners) {
        const Vec2 l = v->ScreenToLocal(p);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    contentBounds = {lo, hi};
    // Content smaller than the view is treated as view-sized around its pivot,
    // so a short list rests at its top (or wherever its pivot says).
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float& cmin = axis == 0 ? contentBounds.min.x : contentBounds.min.y;
        float& cmax = axis == 0 ? contentBounds.max.x : contentBounds.max.y;
        const float viewSize = axis == 0 ? view.size().x : view.size().y;
        // With a view 300 high, content 100 high and pivot y 1, extra is 200: the lower edge drops
        // by 200 and the upper one stays.
        const float extra = viewSize - (cmax - cmin);
        if (extra > 0) {
            const float p = axis == 0 ? pivot.x : pivot.y;
            cmin -= extra * p;
            cmax += extra * (1 - p);
        }
    }
    return true;
}

// Returns the correction that closes a gap at the view's edge after a move of `delta` that hasn't
// been made yet. With a view from 0 to 100, content from -50 to 150 and a delta of 70, the left
// edge would land at 20, so the offset is -20. UpdateBounds makes the content at least view-sized,
// so an axis has a gap on one side at most.
Vec2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& cb, Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Vec2 min = cb.min + delta, max = cb.max + delta;
    if (horizontal) {
        if (min.x > view.min.x)
            offset.x = view.min.x - min.x;
        else if (max.x < view.max.x)
            offset.x = view.max.x - max.x;
    }
    if (vertical) {
        if (max.y < view.max.y)
            offset.y = view.max.y - max.y;
        else if (min.y > view.min.y)
            offset.y = view.min.y - min.y;
    }
    return offset;
}

// The one place that holds an axis with scrolling switched off, so callers may compute both axes
// freely.
void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*e*/) {
    // A finger on a gliding list catches it.
    m_velocity = {};
}

// The pointer that began last owns the drag; OnDrag and OnEndDrag ignore other ids.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    RectTransform* c = content.Get();
    if (!v || !c || !isActiveAndEnabled()) return;
    m_dragging = true;
    m_dragPointer = e.pointerId;
    m_pointerStartLocal = v->ScreenToLocal(e.position);
    m_contentStartPosition = c->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || e.pointerId != m_dragPointer) return;
    RectTransform* v = viewRect();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    const Vec2 local = v->ScreenToLocal(e.position);
    // Measured from the start of the drag, not from the last event, so the rubber resistance
    // applied below doesn't build up from event to event.
    Vec2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    Bounds view, cb;
    if (!UpdateBounds(view, cb)) return;
    // The boxes describe the content where it is now, so the delta is the wanted position minus
    // the current one.
    const Vec2 offset = CalculateOffset(view, cb, position - c->anchoredPosition());
    position += offset;
    // The offset has put the content back on its edge; Elastic then returns part of the pull. For
    // 100 units too far in a 100 unit view, the offset is -100 and the content ends about 35 units
    // past the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentPosition(position);
}

// The velocity is left alone, as Step glides on with it.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != m_dragPointer) return;
    m_dragging = false;
    m_dragPointer = -1;
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_dragPointer = -1;
    m_velocity = {};
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(content);
    map.Remap(viewport);
}

void ScrollRect::LateUpdate() {
    Step(world().time().unscaledDeltaTime());
}

void ScrollRect::Step(float dt) {
    RectTransform* c = content.Get();
    // A zero dt must not get through, because the drag speed below is divided by it.
    if (!c || dt <= 0) return;
    Bounds view, cb;
    if (!UpdateBounds(view, cb)) return;
    const Vec2 offset = CalculateOffset(view, cb, {});
    if (!m_dragging && (offset != Vec2{} || m_velocity != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& speed = axis == 0 ? m_velocity.x : m_velocity.y;
            const float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                // p + off is the resting place at the edge. The spring takes over the glide's
                // speed, and it works with inertia off too.
                p = SmoothDamp(p, p + off, speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: two steps
                // of 0.5 s slow the content as much as one of 1 s.
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                p += speed * dt;
            } else {
                speed = 0;
            }
        }
        // Cuts the move off at the edge. The boxes were taken before the move, so it is passed as
        // the delta.
        if (movementType == MovementType::Clamped) {
            Bounds shifted = cb;
            const Vec2 moved = position - c->anchoredPosition();
            position += CalculateOffset(view, shifted, moved);
        }
        SetContentPosition(position);
    }
    if (m_dragging && inertia) {
        // The release velocity: the drag's recent speed, smoothed over frames.
        const Vec2 now = c->anchoredPosition();
        const Vec2 measured = (now - m_prevPosition) / dt;
        // At 0.016 s a frame, the new speed weighs 16 %; from 0.1 s up it replaces the old one. A
        // finger held still measures 0, so the velocity fades before release.
        m_velocity = Vec2::Lerp(m_velocity, measured, std::min(1.0f, dt * 10));
    }
    Bounds view2, cb2;
    UpdateBounds(view2, cb2);
    const Vec2 now = c->anchoredPosition();
    // A resized view or content also counts as a change, since it alters the normalized position.
    // The first pass only records the state and sends no event.
    if (!m_havePrev || now != m_prevPosition || !(view2 == m_prevView) || !(cb2 == m_prevContent)) {
        const bool moved = m_havePrev;
        m_prevPosition = now;
        m_prevView = view2;
        m_prevContent = cb2;
        m_havePrev = true;
        // The state is stored before the call, so if a listener moves the content, the next Step
        // sees that as a new change.
        if (moved) valueChanged.Invoke(normalizedPosition());
    }
}

// For a view from 0 to 100 and content from -200 to 100, the range is 200 and the result (0 + 200)
// / 200 = 1, the top. Content pulled past an edge gives values outside 0..1. Without a range to
// scroll, the result is 0 or 1, which avoids dividing by almost nothing.
Vec2 ScrollRect::normalizedPosition() {
    Bounds view, cb;
    if (!UpdateBounds(view, cb)) return {};
    Vec2 n{};
    for (int axis = 0; axis < 2; ++axis) {
        const float viewMin = axis == 0 ? view.min.x : view.min.y;
        const float cMin = axis == 0 ? cb.min.x : cb.min.y;
        const float range = (axis == 0 ? cb.size().x - view.size().x : cb.size().y - view.size().y);
        float v = 0;
        if (range > 0.001f)
            v = (viewMin - cMin) / range;
        else
            v = viewMin > cMin ? 1.0f : 0.0f;
        (axis == 0 ? n.x : n.y) = v;
    }
    return n;
}

// The inverse of normalizedPosition: a target of 0.5 with a range of 200 and the view's edge at 0
// wants the content's edge at -100. The target isn't clamped. The velocity is cleared so that an
// earlier glide doesn't carry the content away from the new place.
void ScrollRect::SetNormalizedPosition(Vec2 target) {
    RectTransform* c = content.Get();
    Bounds view, cb;
    if (!c || !UpdateBounds(view, cb)) return;
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float range = axis == 0 ? cb.size().x - view.size().x : cb.size().y - view.size().y;
        const float viewMin = axis == 0 ? view.min.x : view.min.y;
        const float cMin = axis == 0 ? cb.min.x : cb.min.y;
        const float want = viewMin - (axis == 0 ? target.x : target.y) * std::max(range, 0.0f);
        (axis == 0 ? position.x : position.y) += want - cMin;
    }
    SetContentPosition(position);
    m_velocity = {};
}

}  // namespace engine::ui

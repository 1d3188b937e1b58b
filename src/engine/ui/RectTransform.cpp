/*
 * Works out a rectangle's size and position from its parent's rectangle, and keeps the Transform's
 * local position in step with that. PlaceIn does the arithmetic; LayoutIn uses it when the
 * parent's rectangle is handed in, the setters and rect() when it must be looked up. WritePosition
 * stores what it wrote in m_written, and AdoptExternalPosition compares against that to turn a
 * position set directly on the Transform into a new anchored position. The screen-space methods go
 * through the Transform, and Attach and Detach keep pointers to the companion components on the
 * same object.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"

namespace engine::ui {

// The companion pointers are not copied, as they belong to the other object's components; Awake
// finds the copy's own. Reading anchoredPosition() rather than the field picks up a direct move of
// the other Transform.
RectTransform::RectTransform(const RectTransform& other)
    : ComponentT<RectTransform>(other),
      m_anchorMin(other.m_anchorMin),
      m_anchorMax(other.m_anchorMax),
      m_pivot(other.m_pivot),
      m_anchoredPosition(other.anchoredPosition()),
      m_sizeDelta(other.m_sizeDelta),
      m_written(other.m_written),
      m_reference(other.m_reference),
      m_placed(other.m_placed),
      m_drivenRoot(other.m_drivenRoot),
      m_rootSize(other.m_rootSize) {}

RectTransform* RectTransform::Of(const GameObject& object) {
    return object.GetComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? Of(parent->gameObject()) : nullptr;
}

// --- layout ------------------------------------------------------------------

RectTransform::Placement RectTransform::PlaceIn(const Rect& parent) const {
    // For a parent rect of {-100, -50, 200, 100}, anchors (0, 1) to (1, 1), sizeDelta (-40, 30)
    // and pivot (0.5, 1), the anchor box is 200x0 at y 50, the size 160x30 and the reference (0,
    // 50).
    const Vec2 boxMin{parent.x + parent.width * m_anchorMin.x, parent.y + parent.height * m_anchorMin.y};
    const Vec2 boxMax{parent.x + parent.width * m_anchorMax.x, parent.y + parent.height * m_anchorMax.y};
    const Vec2 box = boxMax - boxMin;
    Placement p;
    p.size = box + m_sizeDelta;
    p.reference = {boxMin.x + box.x * m_pivot.x, boxMin.y + box.y * m_pivot.y};
    return p;
}

Rect RectTransform::ParentLocalRect() const {
    const RectTransform* parent = parentRect();
    // rect() asks its own parent in turn, so the lookup climbs until a driven root or an object
    // without a parent rectangle. With an empty rect, the size is just sizeDelta.
    return parent ? parent->rect() : Rect{};
}

// With reference 50 and 60 written, a Transform moved to x 75 gives an anchored x of 25. Nothing
// is adopted before the first placement, when m_written means nothing yet, nor for a driven root.
void RectTransform::AdoptExternalPosition() const {
    if (!m_placed || m_drivenRoot) return;
    const Vec3 local = transform().localPosition();
    if (local.x != m_written.x || local.y != m_written.y) {
        m_anchoredPosition = Vec2{local.x, local.y} - m_reference;
        m_written = {local.x, local.y};
    }
}

void RectTransform::WritePosition(Vec2 reference) {
    // Must come before m_reference changes: an outside move is measured from the old reference.
    AdoptExternalPosition();
    m_reference = reference;
    const Vec2 target = reference + m_anchoredPosition;
    const Vec3 local = transform().localPosition();
    if (!m_placed || local.x != target.x || local.y != target.y)
        transform().SetLocalPosition({target.x, target.y, local.z});
    m_written = target;
    m_placed = true;
}

// The result is in the object's own space with the pivot at the origin: 160x30 with pivot (0.5, 1)
// gives {-80, -30, 160, 30}.
Rect RectTransform::LayoutIn(const Rect& parent) {
    if (m_drivenRoot) return rect();
    const Placement p = PlaceIn(parent);
    WritePosition(p.reference);
    return {-m_pivot.x * p.size.x, -m_pivot.y * p.size.y, p.size.x, p.size.y};
}

// From here on the size is the one given, and layout and the setters no longer move the Transform.
void RectTransform::DriveAsRoot(Vec2 size) {
    m_drivenRoot = true;
    m_rootSize = size;
}

Rect RectTransform::rect() const {
    const Vec2 size = m_drivenRoot ? m_rootSize : PlaceIn(ParentLocalRect()).size;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// --- values --------------------------------------------------------------------

Vec2 RectTransform::anchoredPosition() const {
    AdoptExternalPosition();
    return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, m_anchorMax);
}

void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(m_anchorMin, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AdoptExternalPosition();
    m_anchorMin = min;
    m_anchorMax = max;
    if (!m_drivenRoot) WritePosition(PlaceIn(ParentLocalRect()).reference);
}

// The anchored position is kept, so the rectangle itself shifts: with anchors at one point and a
// width of 100, pivot.x from 0 to 1 moves it 100 to the left.
void RectTransform::SetPivot(Vec2 v) {
    AdoptExternalPosition();
    m_pivot = v;
    if (!m_drivenRoot) WritePosition(PlaceIn(ParentLocalRect()).reference);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Any outside move is settled before the new value is stored; otherwise WritePosition would
    // adopt it and overwrite `v`.
    AdoptExternalPosition();
    m_anchoredPosition = v;
    if (!m_drivenRoot) WritePosition(PlaceIn(ParentLocalRect()).reference);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    AdoptExternalPosition();
    m_sizeDelta = v;
    // The pivot reference does not depend on sizeDelta; nothing to move.
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect parent = ParentLocalRect();
    const float parentSize = axis == 0 ? parent.width : parent.height;
    const float box =
        parentSize * (axis == 0 ? m_anchorMax.x - m_anchorMin.x : m_anchorMax.y - m_anchorMin.y);
    Vec2 delta = m_sizeDelta;
    (axis == 0 ? delta.x : delta.y) = size - box;
    SetSizeDelta(delta);
}

Vec3 RectTransform::localScale() const {
    return transform().localScale();
}

void RectTransform::SetLocalScale(Vec3 scale) {
    transform().SetLocalScale(scale);
}

bool RectTransform::SetAnimatedFloat(std::string_view property, float value) {
    // Takes a copy, so the other component keeps its value; the setters then move the Transform
    // where needed.
    auto with = [&](Vec2 v, bool x) {
        (x ? v.x : v.y) = value;
        return v;
    };
    if (property == "anchoredPosition.x") {
        SetAnchoredPosition(with(anchoredPosition(), true));
    } else if (property == "anchoredPosition.y") {
        SetAnchoredPosition(with(anchoredPosition(), false));
    } else if (property == "sizeDelta.x") {
        SetSizeDelta(with(m_sizeDelta, true));
    } else if (property == "sizeDelta.y") {
        SetSizeDelta(with(m_sizeDelta, false));
    } else if (property == "pivot.x") {
        SetPivot(with(m_pivot, true));
    } else if (property == "pivot.y") {
        SetPivot(with(m_pivot, false));
    } else {
        return false;
    }
    return true;
}

// --- screen space ----------------------------------------------------------------

void RectTransform::GetWorldCorners(Vec2 (&corners)[4]) const {
    // Counter-clockwise from the bottom-left in local space; rotation and scale come in with
    // TransformPoint.
    const Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y}).xy();
    corners[1] = t.TransformPoint({r.x + r.width, r.y}).xy();
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height}).xy();
    corners[3] = t.TransformPoint({r.x, r.y + r.height}).xy();
}

Rect RectTransform::ScreenBounds() const {
    Vec2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    return transform().InverseTransformPoint({screenPoint.x, screenPoint.y}).xy();
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    // Tested in local space, so a rotated rectangle is hit by its true shape, not by its
    // ScreenBounds.
    return rect().Contains(ScreenToLocal(screenPoint));
}

// --- companions --------------------------------------------------------------------

void RectTransform::Attach(Graphic* g) {
    // Attaching the same graphic twice is silent, as both its own call and Awake may do it.
    if (m_graphic && m_graphic != g)
        Log::Warningf("'{}' has more than one UI graphic; only the first is drawn", gameObject().name());
    if (!m_graphic) m_graphic = g;
}

void RectTransform::Attach(CanvasGroup* g) {
    if (!m_group) m_group = g;
}

void RectTransform::Attach(RectMask* m) {
    if (!m_mask) m_mask = m;
}

void RectTransform::Attach(LayoutGroup* l) {
    if (!m_layout) m_layout = l;
}

// Does nothing for a component that never held its slot, such as a second mask.
void RectTransform::Detach(const Component* c) {
    if (m_graphic && static_cast<const Component*>(m_graphic) == c) m_graphic = nullptr;
    if (m_group && static_cast<const Component*>(m_group) == c) m_group = nullptr;
    if (m_mask && static_cast<const Component*>(m_mask) == c) m_mask = nullptr;
    if (m_layout && static_cast<const Component*>(m_layout) == c) m_layout = nullptr;
}

// Picks up companions that looked for a RectTransform before this one was there; for those already
// attached, Attach changes nothing.
void RectTransform::Awake() {
    for (const auto& c : gameObject().components()) {
        if (c->IsDestroyPending()) continue;
        if (auto* g = TypeCast<Graphic>(c.get())) Attach(g);
        if (auto* g = TypeCast<CanvasGroup>(c.get())) Attach(g);
        if (auto* m = TypeCast<RectMask>(c.get())) Attach(m);
        if (auto* l = TypeCast<LayoutGroup>(c.get())) Attach(l);
    }
}

void RectTransform::OnDestroy() {
    m_graphic = nullptr;
    m_group = nullptr;
    m_mask = nullptr;
    m_layout = nullptr;
}

}  // namespace engine::ui

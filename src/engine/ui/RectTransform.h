#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Units are canvas units: the canvas scaler maps the 1280x720 reference onto
// the window, so one unit is one reference pixel. +x right, +y up.
//
// Layout (parent rectangle P in the parent's local space):
//   anchor box  = P.min + P.size * anchorMin  ..  P.min + P.size * anchorMax
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
// The pivot point is the object's Transform local position, and the object's
// own rectangle in its local space is (-pivot * size, size). Local scale and
// rotation are the Transform's, so a press animation that scales a button
// scales everything under it.
//
// anchoredPosition and the Transform's local position are two views of one
// value: code or animation may write either. A local position written
// directly (the HUD scrolls its milestone strip that way) is taken over as
// the new anchored position at the next read or layout.
//
// The root of a canvas is driven by its Canvas (size = screen / scale), its
// anchors are ignored.
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Graphic;
class CanvasGroup;
class RectMask;
class LayoutGroup;
class Canvas;

class RectTransform : public ComponentT<RectTransform> {
    HOPRUN_COMPONENT("RectTransform")
    RectTransform() = default;
    // A copy has the layout values only; the components of its own object
    // attach themselves when they wake.
    RectTransform(const RectTransform& other);

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 pivot() const { return m_pivot; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    // Both anchors at once (stretching or pinning to one point).
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Sets sizeDelta so the rectangle has this size along the axis (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);
    Vec3 localScale() const;
    void SetLocalScale(Vec3 scale);

    // The rectangle in this object's local space (x, y = its lower-left corner
    // relative to the pivot).
    Rect rect() const;
    // Corners in screen pixels (origin bottom-left): bottom-left,
    // bottom-right, top-right, top-left.
    void GetWorldCorners(Vec2 (&corners)[4]) const;
    // The axis-aligned bounds of the world corners, in screen pixels.
    Rect ScreenBounds() const;
    // Whether a screen point falls inside the rectangle (rotation and scale
    // respected).
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // Screen point to this rectangle's local space.
    Vec2 ScreenToLocal(Vec2 screenPoint) const;

    // The parent's RectTransform, or nullptr at a root.
    RectTransform* parentRect() const;

    // Animation tracks: "anchoredPosition.x", "anchoredPosition.y",
    // "sizeDelta.x", "sizeDelta.y", "pivot.x", "pivot.y".
    bool SetAnimatedFloat(std::string_view property, float value) override;

    // --- used by the canvas ---------------------------------------------------
    // Positions this object inside `parent` (the parent's local rectangle)
    // and returns its own local rectangle.
    Rect LayoutIn(const Rect& parent);
    // Makes this the root rectangle of a canvas of `size` units.
    void DriveAsRoot(Vec2 size);
    bool isDrivenRoot() const { return m_drivenRoot; }

    // Companion components on the same object, attached as they wake.
    Graphic* graphic() const { return m_graphic; }
    CanvasGroup* canvasGroup() const { return m_group; }
    RectMask* mask() const { return m_mask; }
    LayoutGroup* layoutGroup() const { return m_layout; }
    void Attach(Graphic* g);
    void Attach(CanvasGroup* g);
    void Attach(RectMask* m);
    void Attach(LayoutGroup* l);
    void Detach(const Component* c);

    // The RectTransform of an object, or nullptr.
    static RectTransform* Of(const GameObject& object);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Placement {
        Vec2 size;
        Vec2 reference;  // where anchoredPosition (0, 0) puts the pivot
    };
    Placement PlaceIn(const Rect& parent) const;
    Rect ParentLocalRect() const;
    // Takes over a local position written behind our back.
    void AdoptExternalPosition() const;
    void WritePosition(Vec2 reference);

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    mutable Vec2 m_anchoredPosition{};
    Vec2 m_sizeDelta{100, 100};

    // The local position this component last wrote, and the anchor
    // reference it was computed from; a different local position means
    // someone else moved the object.
    mutable Vec2 m_written{};
    mutable Vec2 m_reference{};
    mutable bool m_placed = false;

    bool m_drivenRoot = false;
    Vec2 m_rootSize{};

    Graphic* m_graphic = nullptr;
    CanvasGroup* m_group = nullptr;
    RectMask* m_mask = nullptr;
    LayoutGroup* m_layout = nullptr;
};

}  // namespace engine::ui

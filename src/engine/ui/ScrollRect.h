#pragma once
// A scroll view: content (a child rectangle, usually larger than the view)
// moved inside a viewport (the visible window, this object unless set) by
// dragging, horizontally and/or vertically.
//
// Movement types: Unrestricted; Elastic (the content may be pulled past its
// edges with growing resistance and springs back over `elasticity`
// seconds); Clamped (it stops at its edges). With inertia the content keeps
// gliding after release at the release velocity, which decays by
// decelerationRate per second (0.135: about 13 % of the speed is left after
// one second) and stops below 1 unit per second.
//
// velocity() is readable (and writable) at any time in canvas units per
// second: the list guards that make items untappable during a fling and the
// snapping carousel read it. Every component on this object that handles
// drags gets the same begin/drag/end events as the scroll view.
//
// The view moves on unscaled time, so lists keep working on the pause
// screen.
#include <span>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

inline std::span<const EnumMember<MovementType>> EnumMembers(MovementType) {
    static constexpr EnumMember<MovementType> kMembers[] = {{MovementType::Unrestricted, "Unrestricted"},
                                                            {MovementType::Elastic, "Elastic"},
                                                            {MovementType::Clamped, "Clamped"}};
    return kMembers;
}

class ScrollRect : public ComponentT<ScrollRect>,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
    HOPRUN_COMPONENT("ScrollRect")
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Called with normalizedPosition whenever the content moved.
    UiEvent<Vec2> valueChanged;

    Vec2 velocity() const { return m_velocity; }
    void SetVelocity(Vec2 v) { m_velocity = v; }
    bool isDragging() const { return m_dragging; }
    // 0..1 per axis: 0 shows the content's left / bottom edge, 1 its right / top.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    void StopMovement() { m_velocity = {}; }

    // The viewport in use (viewport, else this object's rectangle).
    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void LateUpdate() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

    // One step of the after-release movement (LateUpdate does this with the
    // unscaled frame time); tests call it with exact steps.
    void Step(float deltaSeconds);

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    bool UpdateBounds(Bounds& view, Bounds& contentBounds) const;
    Vec2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, Vec2 delta) const;
    void SetContentPosition(Vec2 position);

    Vec2 m_velocity{};
    bool m_dragging = false;
    int m_dragPointer = -1;
    Vec2 m_pointerStartLocal{};
    Vec2 m_contentStartPosition{};
    Vec2 m_prevPosition{};
    Bounds m_prevView{}, m_prevContent{};
    bool m_havePrev = false;
};

}  // namespace engine::ui

#pragma once
// A horizontal carousel on a scroll list that snaps to the nearest item.
// Released while faster than startSnapThresholdSpeed, the list glides on
// its own inertia; below that it glides to the nearest item at
// snappingSpeed (targetedSnappingSpeed after SetTargetItem) and stops exactly
// on it. Speeds in canvas units per second.
//
// An item's offset is its anchored x plus the content's anchored x minus the
// viewport's width times its pivot x: 0 when the item sits at the viewport's
// pivot.
#include <functional>
#include <span>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace ui {

class HorizontalScrollSnap : public engine::ComponentT<HorizontalScrollSnap>,
                             public engine::ui::BeginDragHandler,
                             public engine::ui::DragHandler,
                             public engine::ui::EndDragHandler {
    HOPRUN_COMPONENT("HorizontalScrollSnap")
    enum class ScrollStates : int { Idle = 0, DragStart = 1, Dragging = 2, DragEnd = 3, FreeMoving = 4, Snapping = 5 };

    HorizontalScrollSnap() = default;
    HorizontalScrollSnap(const HorizontalScrollSnap& other)
        : ComponentT(other), overrideContent(other.overrideContent),
          startSnapThresholdSpeed(other.startSnapThresholdSpeed), snappingSpeed(other.snappingSpeed),
          targetedSnappingSpeed(other.targetedSnappingSpeed) {}

    engine::Handle<engine::ui::RectTransform> overrideContent;
    float startSnapThresholdSpeed = 500;
    float snappingSpeed = 750;
    float targetedSnappingSpeed = 3000;

    ScrollStates scrollState = ScrollStates::Idle;
    engine::Handle<engine::ui::ScrollRect> scrollRect;
    engine::Handle<engine::ui::RectTransform> content;
    engine::Handle<engine::ui::RectTransform> viewport;
    std::vector<engine::Handle<engine::ui::RectTransform>> scrollItems;
    bool targetIndexOverriden = false;
    int contentChildCount = 0;
    int snapIndex = 0;
    float snapDelta = 0;
    engine::Vec2 contentPos, targetContentPos, startScrollVelocity;
    std::function<void(int)> OnValueChange;  // nothing raises it
    bool initialized = false;

    void RefreshItemList();
    engine::ui::RectTransform* GetSnappedItem() const;
    void PreviousItem();
    void NextItem();
    void SetTargetItem(int index);
    float ItemOffset(int index) const;

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(overrideContent); }

private:
    void Initialize();
    void EnterSnapping();
    void StepSnapping(float dt);
};

inline std::span<const engine::EnumMember<HorizontalScrollSnap::ScrollStates>> EnumMembers(
    HorizontalScrollSnap::ScrollStates) {
    using S = HorizontalScrollSnap::ScrollStates;
    static constexpr engine::EnumMember<S> kMembers[] = {{S::Idle, "Idle"},         {S::DragStart, "DragStart"},
                                                         {S::Dragging, "Dragging"}, {S::DragEnd, "DragEnd"},
                                                         {S::FreeMoving, "FreeMoving"}, {S::Snapping, "Snapping"}};
    return kMembers;
}

}  // namespace ui

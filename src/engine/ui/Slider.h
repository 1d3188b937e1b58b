#pragma once
// A value between minValue and maxValue (0..1 by default) set by pressing
// or dragging along the slider, shown by a fill rectangle that grows from
// the start and a handle that sits at the value.
//
// The fill and handle are children positioned through their anchors; the
// pointer is measured against the handle's parent (else the fill's parent,
// else the slider itself). A change runs onValueChanged (entries without an
// argument get the new value) and the code listeners of `valueChanged`;
// SetValueWithoutNotify changes it silently.
#include <span>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Object.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline std::span<const EnumMember<SliderDirection>> EnumMembers(SliderDirection) {
    static constexpr EnumMember<SliderDirection> kMembers[] = {{SliderDirection::LeftToRight, "LeftToRight"},
                                                               {SliderDirection::RightToLeft, "RightToLeft"},
                                                               {SliderDirection::BottomToTop, "BottomToTop"},
                                                               {SliderDirection::TopToBottom, "TopToBottom"}};
    return kMembers;
}

class Slider : public ComponentT<Slider, Selectable>,
               public InitializePotentialDragHandler,
               public DragHandler {
    HOPRUN_COMPONENT("Slider")
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    FloatActionList onValueChanged;
    UiEvent<float> valueChanged;

    float value() const { return m_value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void Awake() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

    // Places fill and handle for the current value (done each frame).
    void UpdateVisuals();

private:
    float Clamp(float v) const;
    void FollowPointer(const PointerEventData& e);

    float m_value = 0;
};

}  // namespace engine::ui

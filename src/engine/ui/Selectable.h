#pragma once
// Base of the controls (buttons, sliders): the interactable flag, the press
// and hover state of the pointer, and the colour tint that shows them.
//
// A control is interactable when its own flag is set and every canvas group
// above it is interactable. A control that is not interactable is still hit
// (a press on it does not reach what lies below) but ignores the press.
//
// Tint (transition ColorTint): targetGraphic (the graphic on the control's own
// object unless set) is tinted with normalColor, highlightedColor while the
// mouse hovers, pressedColor while held and disabledColor when not
// interactable. The tint multiplies the graphic's own colour, so animations
// of that colour keep working.
#include <span>

#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Graphic;

enum class SelectableTransition { None, ColorTint };

inline std::span<const EnumMember<SelectableTransition>> EnumMembers(SelectableTransition) {
    static constexpr EnumMember<SelectableTransition> kMembers[] = {
        {SelectableTransition::None, "None"}, {SelectableTransition::ColorTint, "ColorTint"}};
    return kMembers;
}

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    Selectable() = default;
    // Settings only; pointer state starts afresh.
    Selectable(const Selectable& other);

    SelectableTransition transition = SelectableTransition::ColorTint;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Own flag and every canvas group above.
    bool IsInteractable() const;

    // A pointer went down on this control and has not been lifted.
    bool isPointerDown() const { return m_pointerDown; }
    // A pointer (held or hovering) is over it.
    bool isPointerInside() const { return m_pointerInside; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    // Runs after the interactable flag changed (the not-interactable look of
    // derived controls hangs here).
    virtual void OnInteractableChanged(bool /*interactable*/) {}
    void ApplyTint();
    int pressingPointer() const { return m_pointerId; }

private:
    bool m_interactable = true;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
    int m_pointerId = -1;
};

}  // namespace engine::ui

/*
 * Pointer callbacks and the interactable flag feed a small state, and ApplyTint turns that state
 * into the tint of the target graphic. Handlers change the state first and tint afterwards. A
 * derived control that overrides one of these methods has to call the base version, as Slider
 * does, or the press state and the tint stop following the pointer.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// A setting added to the class has to be listed here too, otherwise copies get its default value.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      PointerDownHandler(other),
      PointerUpHandler(other),
      PointerEnterHandler(other),
      PointerExitHandler(other),
      transition(other.transition),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      highlightedColor(other.highlightedColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      m_interactable(other.m_interactable) {}

void Selectable::SetInteractable(bool on) {
    if (m_interactable == on) return;
    m_interactable = on;
    // The hook runs with the new flag already stored, and not at all when the flag is set to the
    // value it has.
    OnInteractableChanged(on);
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return m_interactable && CanvasGroup::Resolve(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (m_pointerDown) return;  // a second finger on a held control changes nothing
    m_pointerDown = true;
    m_pointerId = e.pointerId;
    // Set here as well as on enter, so pressedColor shows even if no enter event came before the
    // press.
    m_pointerInside = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Just the pointer that made the press can end it: while pointer 0 holds, lifting pointer 1
    // changes nothing.
    if (!m_pointerDown || e.pointerId != m_pointerId) return;
    m_pointerDown = false;
    m_pointerId = -1;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData& /*e*/) {
    m_pointerInside = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData& /*e*/) {
    m_pointerInside = false;
    ApplyTint();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    // Canvas groups change without telling their controls: look each frame.
    ApplyTint();
}

void Selectable::OnDisable() {
    // Forgets a press cut short by disabling, so the control does not come back looking held.
    m_pointerDown = false;
    m_pointerInside = false;
    m_pointerId = -1;
    if (Graphic* g = targetGraphic.Get()) g->tint = Color::White();
}

void Selectable::RemapReferences(const CloneMap& map) {
    map.Remap(targetGraphic);
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition != SelectableTransition::ColorTint) {
        g->tint = Color::White();
        return;
    }
    // The order ranks the states: disabled beats pressed, pressed beats highlighted. A press
    // dragged off the control shows normalColor until the pointer returns.
    if (!IsInteractable())
        g->tint = disabledColor;
    else if (m_pointerDown && m_pointerInside)
        g->tint = pressedColor;
    else if (m_pointerInside)
        g->tint = highlightedColor;
    else
        g->tint = normalColor;
}

}  // namespace engine::ui

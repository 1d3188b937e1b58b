/*
 * Turns pointer events into clicks and into paired down and up actions. For each event the
 * data-bound list runs before the code listeners. An up is reported only if its down was accepted,
 * which m_downAccepted remembers between the two.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

void Button::Awake() {
    Selectable::Awake();
    onClick.Resolve(gameObject());
    onPointerDown.Resolve(gameObject());
    onPointerUp.Resolve(gameObject());
}

void Button::OnDisable() {
    Selectable::OnDisable();
    // Forgets the press, so a lift after disabling runs no up actions.
    m_downAccepted = false;
}

void Button::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    onClick.Remap(map);
    onPointerDown.Remap(map);
    onPointerUp.Remap(map);
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Counted before the actions run, so they already see the new count.
    ++m_clicks;
    onClick.Invoke();
    clicked.Invoke();
}

void Button::OnPointerDown(PointerEventData& e) {
    // Asked before the base handler, which takes part in tracking the press. A second finger on a
    // held button runs nothing.
    const bool first = !isPointerDown();
    Selectable::OnPointerDown(e);
    if (!first || !IsInteractable()) return;
    m_downAccepted = true;
    onPointerDown.Invoke();
    pointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    const bool ours = isPointerDown() && e.pointerId == pressingPointer();
    Selectable::OnPointerUp(e);
    if (!ours || !m_downAccepted) return;
    // Cleared before the actions, so one down gives at most one up.
    m_downAccepted = false;
    onPointerUp.Invoke();
    pointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*e*/) {
    Press();
}

}  // namespace engine::ui

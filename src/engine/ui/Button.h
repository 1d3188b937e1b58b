#pragma once
// A pressable control. A click is a pointer that went down and came up on
// the same button with no drag taking over in between (and the button
// interactable at both ends); it runs onClick, then the code listeners of
// `clicked`.
//
// onPointerDown / onPointerUp run when a pointer goes down on the button and
// when that pointer is lifted (wherever it is then): the touch controls act
// on the down. isHeld() is true while the pressing pointer is down and still
// over the button.
//
// Press() runs the click directly (the back key, tests); derived buttons
// that animate before acting override OnPointerClick.
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public ComponentT<Button, Selectable>, public PointerClickHandler {
    HOPRUN_COMPONENT("Button")
    ActionList onClick;
    ActionList onPointerDown;
    ActionList onPointerUp;
    UiEvent<> clicked;
    UiEvent<> pointerDown;
    UiEvent<> pointerUp;

    bool isHeld() const { return isPointerDown() && isPointerInside() && IsInteractable(); }
    // The click: onClick then `clicked`, when interactable.
    void Press();
    // Times the click ran (tests, tools).
    int clickCount() const { return m_clicks; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    bool m_downAccepted = false;
    int m_clicks = 0;
};

}  // namespace engine::ui

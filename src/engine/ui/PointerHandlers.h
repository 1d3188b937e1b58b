#pragma once
// What UI components implement to receive pointer events. A component
// derives from the handlers it needs; an event goes to the first object
// (from the hit object up through its parents) that has a component handling
// it, and there to every such component that is enabled, in component order.
// So a press on a button inside a scroll list goes to the button, while a drag
// that starts there goes to the list and to anything else on the list's
// object that listens for drags.
//
// Order for one pointer: Enter, Down, InitializePotentialDrag; once it moved
// past the drag threshold BeginDrag (and, when the pressed object is not the
// dragged one, Up to the pressed object, which then gets no Click), Drag per
// move; on release Up, Click (when down and up were on the same object and
// no drag took over), EndDrag, Exit.
namespace engine::ui {

struct PointerEventData;

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine::ui

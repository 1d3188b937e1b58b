#pragma once
// One pointer (a finger, or the mouse) as UI handlers see it.
//
// Positions are screen pixels, origin bottom-left (the same space as the
// Input service's touches). The targets are the objects that took the press
// and the drag; they are handles because a handler may destroy them.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {

class UiSystem;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;          // since the last event of this pointer
    Vec2 pressPosition;  // where it went down
    // The object under the pointer now (the top-most hit graphic's object).
    Handle<GameObject> pointerCurrentRaycast;
    // The object the pointer is over, for enter/exit.
    Handle<GameObject> pointerEnter;
    // The object that took the press (has a down or click handler), and the
    // hit object itself.
    Handle<GameObject> pointerPress;
    Handle<GameObject> rawPointerPress;
    // The object that takes drags (has a drag handler), and whether the
    // pointer has moved far enough for a drag to begin.
    Handle<GameObject> pointerDrag;
    bool dragging = false;
    // Cleared once a drag takes over: lifting the finger then is no click.
    bool eligibleForClick = false;
    // A handler may turn off the drag threshold (sliders follow at once).
    bool useDragThreshold = true;
    UiSystem* system = nullptr;
};

}  // namespace engine::ui

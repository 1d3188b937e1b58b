#pragma once
// The single pointer the UI layer follows: the first finger down (the mouse
// on desktop), or the hovering mouse when nothing is pressed.
#include "engine/core/Math.h"

namespace engine {

struct Pointer {
    Vec2 position;          // screen points (see Touch.h)
    bool pressed = false;   // went down this frame
    bool released = false;  // came up (or was cancelled) this frame
    bool canceled = false;  // the release was a cancellation: no click
    bool held = false;      // down now (false in the frame it is released)
};

}  // namespace engine

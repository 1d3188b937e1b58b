#pragma once
// One finger on the screen as the game sees it in a frame.
//
// Positions are screen points: output pixels with the origin at the
// bottom-left corner of the window, y up (the cameras' screen space).
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : std::uint8_t {
    Began,       // went down this frame
    Moved,       // down, and moved since the last frame
    Stationary,  // down, and did not move since the last frame
    Ended,       // lifted this frame (reported for this one frame)
    Canceled,    // taken away by the system this frame (reported for this one frame)
};

struct Touch {
    // Small and stable while the finger is down; the mouse is finger 0.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Canceled;
    Vec2 position;
    // Movement since the last frame (zero in the frame it began).
    Vec2 deltaPosition;
};

}  // namespace engine

#pragma once
// What an InputSource reports: pointer presses, moves and releases by finger,
// mouse hovering, key presses, and the game losing the player's attention
// (its window losing focus, the app going to the background), in the order
// they happened.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
    enum class Type : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        Hover,  // the mouse moved with no button held
        KeyDown,
        KeyUp,
        FocusLost,
    };
    Type type = Type::Hover;
    int fingerId = 0;  // pointer events: the source's small finger number (mouse = 0)
    Vec2 position;     // pointer events: screen points (see Touch.h)
    KeyCode key = KeyCode::None;

    static InputEvent PointerEvent(Type type, int finger, Vec2 at) {
        return {type, finger, at, KeyCode::None};
    }
    static InputEvent KeyEvent(Type type, KeyCode key) { return {type, 0, {}, key}; }
    static InputEvent FocusLostEvent() { return {Type::FocusLost, 0, {}, KeyCode::None}; }
};

}  // namespace engine

#pragma once
// Keys the game reads, independent of the platform layer that reports them.
// Escape doubles as the device's back key (SdlInputSource maps the back key of
// a phone to it).
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count  // number of codes, not a key
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "A", "Alpha0", "Space", "Escape", "F11", "LeftShift" ... as written above.
std::string_view KeyCodeName(KeyCode key);
// The code with that name (bot scripts, key bindings); nothing when unknown.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine

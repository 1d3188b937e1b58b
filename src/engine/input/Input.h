#pragma once
// Input: the touches, keys and pointer of the current frame, worked out at the
// start of each frame from the events of an InputSource.
//
// Touch phases follow each finger from frame to frame: Began in the frame it
// went down, then Moved or Stationary, then Ended (or Canceled) for exactly one
// frame, after which it is gone. A finger that goes down and up between two
// frames still shows Began in one frame and Ended in the next, so no tap is
// lost; a key pressed and released between two frames likewise reads as down
// in one frame and up in the next.
//
// With Time::multiTouchEnabled off only the first finger is reported: a finger
// that goes down while a reported one is held is ignored until it is lifted.
// The switch is read when each finger goes down.
//
// Add it first among the World's services, so every other OnFrameStart sees
// this frame's input:
//   world.AddService<engine::Input>(std::make_unique<engine::SdlInputSource>(window));
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Service.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Pointer.h"
#include "engine/input/Touch.h"

namespace engine {

class Input final : public Service {
public:
    explicit Input(std::unique_ptr<InputSource> source = nullptr);

    void SetSource(std::unique_ptr<InputSource> source);
    InputSource* source() const { return m_source.get(); }
    bool quitRequested() const { return m_source && m_source->quitRequested(); }

    // --- touches -----------------------------------------------------------
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    // Touches in the order their fingers went down. An index out of range is
    // logged and reads as a cancelled touch.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return m_touches; }

    // --- keys ----------------------------------------------------------------
    bool GetKey(KeyCode key) const;      // held now
    bool GetKeyDown(KeyCode key) const;  // went down this frame
    bool GetKeyUp(KeyCode key) const;    // came up this frame
    // Takes this frame's press of `key`: readers after this one see no
    // GetKeyDown for it (the key still reads as held). For a handler that
    // acts on a press that nothing under it may act on too (a back key
    // closing a card over a screen with a back button of its own). True
    // when there was a press to take.
    bool UseKeyDown(KeyCode key);

    // --- focus -----------------------------------------------------------------
    // The game lost the player's attention this frame (its window lost
    // focus, or the app went to the background). Held fingers and keys were
    // cancelled and released by the source before it.
    bool focusLostThisFrame() const { return m_focusLost; }

    // --- pointer ---------------------------------------------------------------
    // Where the mouse (or the last finger seen) is, in screen points.
    Vec2 mousePosition() const { return m_mousePosition; }
    const Pointer& pointer() const { return m_pointer; }

    void OnFrameStart(World& world) override;
    // One frame's worth of work; OnFrameStart calls it with the world's
    // multi-touch switch.
    void Update(bool multiTouchEnabled);

private:
    struct Finger {
        int id = 0;
        Vec2 position;
        Vec2 lastFramePosition;
        TouchPhase phase = TouchPhase::Began;
        bool down = false;
        bool changedThisFrame = false;  // began, ended or was cancelled this frame
        bool reported = true;           // decided when it went down (multi-touch switch)
        std::uint64_t order = 0;        // when it went down
    };
    enum KeyBits : std::uint8_t { kHeld = 1, kDown = 2, kUp = 4 };

    Finger* FindFinger(int id);
    // False when the event must wait for the next frame.
    bool ApplyPointer(const InputEvent& e);
    bool ApplyKey(const InputEvent& e);

    std::unique_ptr<InputSource> m_source;
    std::vector<Finger> m_fingers;
    std::vector<Touch> m_touches;
    std::vector<InputEvent> m_events;
    std::vector<InputEvent> m_carried;  // held over to the next frame, in order
    std::array<std::uint8_t, kKeyCodeCount> m_keys{};
    Vec2 m_mousePosition;
    Pointer m_pointer;
    Touch m_noTouch;
    std::uint64_t m_nextOrder = 0;
    bool m_multiTouch = true;
    bool m_focusLost = false;
};

}  // namespace engine

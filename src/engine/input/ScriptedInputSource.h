#pragma once
// Input written by code: tests and the autoplay bot tap, drag and press keys.
// Every call queues events that the Input service reads at the start of the
// next frame, in call order. A press and its release queued for the same frame
// still show as a touch that begins in one frame and ends in the next (the
// Input service spreads them out), so Tap needs no frame stepping.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource final : public InputSource {
public:
    // `live`, when given, is played alongside the script: its events come
    // first each frame and its quit request counts (a demo in a window the
    // user can still close).
    explicit ScriptedInputSource(std::unique_ptr<InputSource> live = nullptr) : m_live(std::move(live)) {}
    InputSource* live() const { return m_live.get(); }

    // Finger down and up at one point: Began next frame, Ended the one after.
    void Tap(Vec2 position, int finger = 0);
    void Press(int finger, Vec2 position);
    void Move(int finger, Vec2 position);
    void Release(int finger, Vec2 position);
    // Lifts the finger where it last was.
    void Release(int finger);
    void Cancel(int finger);
    // The mouse moving with no button held.
    void Hover(Vec2 position);

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Down next frame, up the one after.
    void PressKey(KeyCode key);

    // The game losing the player's attention (its window losing focus).
    void LoseFocus();

    void RequestQuit() { m_quit = true; }
    bool quitRequested() const override { return m_quit || (m_live && m_live->quitRequested()); }

    void Collect(std::vector<InputEvent>& out) override;
    size_t pendingCount() const { return m_queue.size(); }

private:
    void Pointer(InputEvent::Type type, int finger, Vec2 position);

    std::vector<InputEvent> m_queue;
    std::unordered_map<int, Vec2> m_lastPosition;
    bool m_quit = false;
    std::unique_ptr<InputSource> m_live;
};

}  // namespace engine

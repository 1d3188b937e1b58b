/*
 * Turns calls made by code into InputEvents and holds them in a queue until Collect hands them
 * over. The finger calls funnel into Pointer, which also remembers where each finger last was, so
 * that a release or cancel given no position can reuse it. Tap and PressKey simply queue their two
 * halves back to back.
 */
#include "engine/input/ScriptedInputSource.h"

namespace engine {

void ScriptedInputSource::Pointer(InputEvent::Type type, int finger, Vec2 position) {
    m_lastPosition[finger] = position;
    m_queue.push_back(InputEvent::PointerEvent(type, finger, position));
}

void ScriptedInputSource::Tap(Vec2 position, int finger) {
    Press(finger, position);
    Release(finger, position);
}

void ScriptedInputSource::Press(int finger, Vec2 position) {
    Pointer(InputEvent::Type::PointerDown, finger, position);
}

void ScriptedInputSource::Move(int finger, Vec2 position) {
    Pointer(InputEvent::Type::PointerMove, finger, position);
}

void ScriptedInputSource::Release(int finger, Vec2 position) {
    Pointer(InputEvent::Type::PointerUp, finger, position);
}

void ScriptedInputSource::Release(int finger) {
    auto it = m_lastPosition.find(finger);
    // A finger with no remembered position lifts at a default Vec2. Entries stay in the map after
    // a release.
    Release(finger, it == m_lastPosition.end() ? Vec2{} : it->second);
}

void ScriptedInputSource::Cancel(int finger) {
    auto it = m_lastPosition.find(finger);
    Pointer(InputEvent::Type::PointerCancel, finger, it == m_lastPosition.end() ? Vec2{} : it->second);
}

void ScriptedInputSource::Hover(Vec2 position) {
    // Bypasses Pointer, so hovering leaves finger 0's remembered position alone.
    m_queue.push_back(InputEvent::PointerEvent(InputEvent::Type::Hover, 0, position));
}

void ScriptedInputSource::KeyDown(KeyCode key) {
    m_queue.push_back(InputEvent::KeyEvent(InputEvent::Type::KeyDown, key));
}

void ScriptedInputSource::KeyUp(KeyCode key) {
    m_queue.push_back(InputEvent::KeyEvent(InputEvent::Type::KeyUp, key));
}

void ScriptedInputSource::LoseFocus() {
    m_queue.push_back(InputEvent::FocusLostEvent());
}

void ScriptedInputSource::PressKey(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

void ScriptedInputSource::Collect(std::vector<InputEvent>& out) {
    if (m_live) m_live->Collect(out);
    out.insert(out.end(), m_queue.begin(), m_queue.end());
    // Emptied after copying so each scripted event is delivered once.
    m_queue.clear();
}

}  // namespace engine

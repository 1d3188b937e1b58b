/*
 * Turns a raw stream of input events into per-frame touches, key states and a single pointer.
 * Update runs first in each frame: it ages the old state, then applies held-over events before
 * newly collected ones. ApplyKey and ApplyPointer let a key or finger change only once per frame
 * and refuse what must wait, and refused events go to m_carried for the next Update. The query
 * methods just read the result, except UseKeyDown, which consumes a press.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Events held over to later frames: far more than any hand can make, so only
// a runaway source reaches it.
constexpr size_t kMaxCarried = 1024;

bool IsKeyEvent(const InputEvent& e) {
    return e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
}
}  // namespace

Input::Input(std::unique_ptr<InputSource> source) : m_source(std::move(source)) {}

// Held keys, fingers and carried events survive the swap. With a null source, Update still works
// through the carried events.
void Input::SetSource(std::unique_ptr<InputSource> source) {
    m_source = std::move(source);
}

void Input::OnFrameStart(World& world) {
    Update(world.time().multiTouchEnabled());
}

// The pointer goes stale once m_fingers grows or is erased from, so use it at once.
Input::Finger* Input::FindFinger(int id) {
    for (Finger& f : m_fingers) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

void Input::Update(bool multiTouchEnabled) {
    m_multiTouch = multiTouchEnabled;
    // Fingers reported as lifted last frame are gone now.
    std::erase_if(m_fingers, [](const Finger& f) { return !f.down; });
    // The snapshot is taken before any event is applied, so a touch's delta covers all of the
    // frame's moves.
    for (Finger& f : m_fingers) {
        f.lastFramePosition = f.position;
        f.changedThisFrame = false;
    }
    // Drops last frame's kDown and kUp edges, which makes each visible for one frame.
    for (auto& k : m_keys) k &= kHeld;
    m_focusLost = false;

    m_events.clear();
    // The swap also leaves m_carried empty, ready for what this frame refuses.
    m_events.swap(m_carried);
    if (m_source) m_source->Collect(m_events);

    // Once one event of a finger or key waits for the next frame, its later
    // events wait too, so each keeps its order.
    std::vector<int> waitingFingers;
    std::array<bool, kKeyCodeCount> waitingKeys{};
    for (const InputEvent& e : m_events) {
        if (IsKeyEvent(e)) {
            const auto k = static_cast<size_t>(e.key);
            // ApplyKey indexes m_keys unchecked, so key 0 and out-of-range codes must stop here.
            if (k == 0 || k >= waitingKeys.size()) continue;
            if (waitingKeys[k] || !ApplyKey(e)) {
                waitingKeys[k] = true;
                m_carried.push_back(e);
            }
            continue;
        }
        if (e.type == InputEvent::Type::FocusLost) {
            m_focusLost = true;
            continue;
        }
        if (e.type == InputEvent::Type::Hover) {
            m_mousePosition = e.position;
            continue;
        }
        const bool waiting =
            std::find(waitingFingers.begin(), waitingFingers.end(), e.fingerId) != waitingFingers.end();
        if (waiting || !ApplyPointer(e)) {
            if (!waiting) waitingFingers.push_back(e.fingerId);
            m_carried.push_back(e);
        }
    }
    if (m_carried.size() > kMaxCarried) {
        Log::Warningf("Input: {} events waiting for later frames; dropping the oldest", m_carried.size());
        // With 1030 waiting, the first 6 go and the newest 1024 stay.
        m_carried.erase(m_carried.begin(), m_carried.end() - static_cast<std::ptrdiff_t>(kMaxCarried));
    }

    m_touches.clear();
    for (Finger& f : m_fingers) {
        if (f.down && !f.changedThisFrame) {
            // Compares frame ends only: a finger going from x 10 to 15 and back within one frame
            // is Stationary.
            f.phase = f.position == f.lastFramePosition ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        if (!f.reported) continue;
        Touch t;
        t.fingerId = f.id;
        t.phase = f.phase;
        t.position = f.position;
        t.deltaPosition = f.phase == TouchPhase::Began ? Vec2{} : f.position - f.lastFramePosition;
        m_touches.push_back(t);
    }

    if (m_touches.empty()) {
        m_pointer = Pointer{m_mousePosition, false, false, false, false};
    } else {
        // Fingers stay in press order, so the pointer follows the oldest reported one.
        const Touch& t = m_touches.front();
        const bool over = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        m_pointer =
            Pointer{t.position, t.phase == TouchPhase::Began, over, t.phase == TouchPhase::Canceled, !over};
    }
}

// Returns false when the event must wait. Down, up, down arriving together take three frames: the
// first down applies, then the up, and the last down waits again because kUp is set.
bool Input::ApplyKey(const InputEvent& e) {
    std::uint8_t& k = m_keys[static_cast<size_t>(e.key)];
    if (e.type == InputEvent::Type::KeyDown) {
        if (k & kHeld) return true;  // repeat of a held key
        if (k & kUp) return false;   // it came up this frame: down again next frame
        k |= kHeld | kDown;
        return true;
    }
    if (!(k & kHeld)) return true;  // up without a down we saw
    if (k & kDown) return false;    // went down this frame: up next frame
    k = static_cast<std::uint8_t>((k & ~kHeld) | kUp);
    return true;
}

// Returns false when the event must wait. A tap whose down and up arrive together shows Began in
// one frame and Ended in the next, and the finger is erased in the third.
bool Input::ApplyPointer(const InputEvent& e) {
    Finger* f = FindFinger(e.fingerId);
    switch (e.type) {
        case InputEvent::Type::PointerDown: {
            if (f) {
                if (f->changedThisFrame) return false;  // lifted this frame: press again next frame
                f->position = e.position;               // a second press of a held finger: a move
                break;
            }
            Finger added;
            added.id = e.fingerId;
            added.position = e.position;
            added.lastFramePosition = e.position;
            added.phase = TouchPhase::Began;
            added.down = true;
            added.changedThisFrame = true;
            added.order = m_nextOrder++;
            // Decided once, at the press: with multi-touch off, a second finger stays unreported
            // until lifted, even if the first lifts earlier.
            added.reported = m_multiTouch ||
                             std::none_of(m_fingers.begin(), m_fingers.end(),
                                          [](const Finger& other) { return other.down && other.reported; });
            m_fingers.push_back(added);
            break;
        }
        case InputEvent::Type::PointerMove:
            if (f && !f->down) return false;  // belongs to a later press
            if (f) f->position = e.position;
            break;
        case InputEvent::Type::PointerUp:
        case InputEvent::Type::PointerCancel:
            if (!f) return true;                                // never saw it go down
            if (!f->down || f->changedThisFrame) return false;  // one change per frame
            f->down = false;
            f->changedThisFrame = true;
            if (e.type == InputEvent::Type::PointerUp) {
                f->phase = TouchPhase::Ended;
                f->position = e.position;
            } else {
                f->phase = TouchPhase::Canceled;
            }
            break;
        default:
            break;
    }
    // Moves without a pressed finger also get here, so the pointer follows them when there are no
    // touches.
    m_mousePosition = e.position;
    return true;
}

// The reference points into m_touches, which the next Update rebuilds, so copy the touch to keep
// it longer.
const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        Log::Errorf("Input.GetTouch({}): there are {} touches", index, touchCount());
        return m_noTouch;
    }
    return m_touches[static_cast<size_t>(index)];
}

bool Input::GetKey(KeyCode key) const {
    const auto k = static_cast<size_t>(key);
    return k < m_keys.size() && (m_keys[k] & kHeld);
}

bool Input::GetKeyDown(KeyCode key) const {
    const auto k = static_cast<size_t>(key);
    return k < m_keys.size() && (m_keys[k] & kDown);
}

// Clears only the kDown edge: later GetKeyDown calls this frame return false, while GetKey still
// reports the key as held.
bool Input::UseKeyDown(KeyCode key) {
    const auto k = static_cast<size_t>(key);
    if (k >= m_keys.size() || !(m_keys[k] & kDown)) return false;
    m_keys[k] &= static_cast<std::uint8_t>(~kDown);
    return true;
}

bool Input::GetKeyUp(KeyCode key) const {
    const auto k = static_cast<size_t>(key);
    return k < m_keys.size() && (m_keys[k] & kUp);
}

}  // namespace engine

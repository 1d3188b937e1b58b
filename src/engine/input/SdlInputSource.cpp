/*
 * Translates SDL events into InputEvents and queues them until Collect, which pumps SDL first and
 * then hands the queue over. HandleEvent does the translation, whether Pump polled the event or a
 * host passed it in. Along the way it records what is down: the mouse's finger id, the touch list
 * and the held keys. CancelEverything uses that record to close the open presses when focus goes.
 * Mouse and touches draw their finger ids from one pool.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void SdlInputSource::SetFallbackScreenSize(int width, int height) {
    // A size is taken only when both sides are positive; otherwise the previous pair stays.
    // ToScreen divides by these values, so zero must not get in.
    if (width > 0 && height > 0) {
        m_fallbackWidth = width;
        m_fallbackHeight = height;
    }
}

void SdlInputSource::Pump() {
    // Without SDL's event subsystem there is nothing to poll, but events given straight to
    // HandleEvent are still queued and collected.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void SdlInputSource::Collect(std::vector<InputEvent>& out) {
    Pump();
    out.insert(out.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
}

Vec2 SdlInputSource::ToScreen(unsigned windowId, float x, float y, bool normalised) const {
    SDL_Window* window = m_window;
    // The event's own window is looked up only when no window was set on this source.
    if (!window && windowId != 0) window = SDL_GetWindowFromID(windowId);
    int w = m_fallbackWidth, h = m_fallbackHeight;
    int pw = w, ph = h;
    if (window) {
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        // A window without a usable size would make the divisions below divide by zero. Points and
        // pixels both take the fallback, giving a scale of 1.
        if (w <= 0 || h <= 0) {
            w = pw = m_fallbackWidth;
            h = ph = m_fallbackHeight;
        }
    }
    // Window points (origin top-left) to output pixels (origin bottom-left).
    const float px =
        normalised ? x * static_cast<float>(pw) : x * static_cast<float>(pw) / static_cast<float>(w);
    const float py =
        normalised ? y * static_cast<float>(ph) : y * static_cast<float>(ph) / static_cast<float>(h);
    // Flips y, since SDL counts down from the top. In an 800x600 window with 1600x1200 pixels, the
    // mouse at (200, 150) gives px 400 and py 300, so the result is (400, 900). A touch at (0.25,
    // 0.25) lands on the same point.
    return {px, static_cast<float>(ph) - py};
}

int SdlInputSource::FreeFingerId() const {
    // Finds the smallest id not in use. With the mouse on 0 and a touch on 1 the next finger gets
    // 2; once the mouse lifts, 0 is free again. An idle mouse holds -1, which matches no
    // candidate.
    for (int id = 0;; ++id) {
        const bool used =
            id == m_mouseFinger || std::any_of(m_touches.begin(), m_touches.end(),
                                               [id](const TouchFinger& t) { return t.fingerId == id; });
        if (!used) return id;
    }
}

// Queues a cancel for each held finger and a KeyUp for each held key, then forgets them. A mouse
// or finger release that SDL reports afterwards finds no record and is dropped, so a cancelled
// finger does not end twice.
void SdlInputSource::CancelEverything() {
    if (m_mouseFinger >= 0) {
        m_queue.push_back(
            InputEvent::PointerEvent(InputEvent::Type::PointerCancel, m_mouseFinger, m_mousePosition));
        m_mouseFinger = -1;
    }
    for (const TouchFinger& t : m_touches) {
        m_queue.push_back(InputEvent::PointerEvent(InputEvent::Type::PointerCancel, t.fingerId, t.position));
    }
    m_touches.clear();
    for (KeyCode k : m_heldKeys) m_queue.push_back(InputEvent::KeyEvent(InputEvent::Type::KeyUp, k));
    m_heldKeys.clear();
}

void SdlInputSource::HandleEvent(const SDL_Event& e) {
    if (m_listener) m_listener(e);
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                CancelEverything();
                m_queue.push_back(InputEvent::FocusLostEvent());
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelEverything();
            m_queue.push_back(InputEvent::FocusLostEvent());
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            m_mousePosition = ToScreen(e.motion.windowID, static_cast<float>(e.motion.x),
                                       static_cast<float>(e.motion.y), false);
            // While the button is held, motion belongs to the pressed finger; otherwise it is a
            // hover, which has no press behind it and uses id 0.
            m_queue.push_back(m_mouseFinger >= 0
                                  ? InputEvent::PointerEvent(T::PointerMove, m_mouseFinger, m_mousePosition)
                                  : InputEvent::PointerEvent(T::Hover, 0, m_mousePosition));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            m_mousePosition = ToScreen(e.button.windowID, static_cast<float>(e.button.x),
                                       static_cast<float>(e.button.y), false);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // A second press while one is held is ignored, and so is a release with no
                // recorded press below, which keeps downs and ends paired.
                if (m_mouseFinger >= 0) break;
                m_mouseFinger = FreeFingerId();
                m_queue.push_back(InputEvent::PointerEvent(T::PointerDown, m_mouseFinger, m_mousePosition));
            } else {
                if (m_mouseFinger < 0) break;
                m_queue.push_back(InputEvent::PointerEvent(T::PointerUp, m_mouseFinger, m_mousePosition));
                m_mouseFinger = -1;
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const Vec2 at = ToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            const long long sdlId = static_cast<long long>(e.tfinger.fingerId);
            auto it = std::find_if(m_touches.begin(), m_touches.end(),
                                   [sdlId](const TouchFinger& t) { return t.sdlId == sdlId; });
            if (e.type == SDL_FINGERDOWN) {
                // A finger already in the list keeps its id; a repeated down adds nothing.
                if (it != m_touches.end()) break;
                const int id = FreeFingerId();
                m_touches.push_back({sdlId, id, at});
                m_queue.push_back(InputEvent::PointerEvent(T::PointerDown, id, at));
            } else if (it != m_touches.end()) {
                it->position = at;
                // The id is copied out first because erase invalidates the iterator.
                const int id = it->fingerId;
                if (e.type == SDL_FINGERUP) m_touches.erase(it);
                m_queue.push_back(
                    InputEvent::PointerEvent(e.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove, id, at));
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so holding a key yields a single KeyDown.
            if (e.key.repeat) break;
            const KeyCode key = TranslateKey(e.key.keysym.sym);
            if (key == KeyCode::None) break;
            auto held = std::find(m_heldKeys.begin(), m_heldKeys.end(), key);
            if (e.type == SDL_KEYDOWN) {
                // The list holds a key at most once, so CancelEverything queues one KeyUp for it.
                if (held == m_heldKeys.end()) m_heldKeys.push_back(key);
                m_queue.push_back(InputEvent::KeyEvent(T::KeyDown, key));
            } else {
                if (held != m_heldKeys.end()) m_heldKeys.erase(held);
                m_queue.push_back(InputEvent::KeyEvent(T::KeyUp, key));
            }
            break;
        }
        default:
            break;
    }
}

KeyCode SdlInputSource::TranslateKey(int sym) {
    // The three range mappings need KeyCode to list letters, digits and F1 to F12 without gaps, in
    // SDL's order. SDLK_c is SDLK_a + 2, so it becomes A + 2, which is C. Reordering the enum
    // would break this.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        // Keypad Enter shares Return's code, so both physical keys share one entry in m_heldKeys.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

}  // namespace engine

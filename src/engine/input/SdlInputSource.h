#pragma once
// Input from SDL: the mouse as finger 0 (left button), touch-screen fingers,
// keys, and the window's close request.
//
// Positions become screen points (output pixels, origin bottom-left) using
// the window the event belongs to; events without one (pushed by tests) use
// the fallback size, 1280x720 unless set. Mouse events SDL makes up from
// touches, and touches it makes up from the mouse, are skipped so one press is
// one finger. When the window loses focus every held finger is cancelled and
// every held key released, so nothing stays stuck down, and a FocusLost event
// follows (the same when the app is about to go to the background).
//
// The windowed host either lets Collect drain SDL's queue (it pumps it) or
// calls Pump itself before the frame to see quitRequested early; a listener
// sees every raw event first (window size changes for the renderer).
#include <functional>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInputSource final : public InputSource {
public:
    explicit SdlInputSource(SDL_Window* window = nullptr) : m_window(window) {}

    void SetWindow(SDL_Window* window) { m_window = window; }
    void SetFallbackScreenSize(int width, int height);
    void SetEventListener(std::function<void(const SDL_Event&)> listener) {
        m_listener = std::move(listener);
    }

    // Drains SDL's event queue into this source.
    void Pump();
    // Takes one event (for hosts that poll SDL themselves).
    void HandleEvent(const SDL_Event& event);

    void Collect(std::vector<InputEvent>& out) override;
    bool quitRequested() const override { return m_quit; }
    void ClearQuitRequest() { m_quit = false; }

    // The engine's code for an SDL key (the phone back key is Escape);
    // KeyCode::None for keys the game does not use.
    static KeyCode TranslateKey(int sdlKeycode);

private:
    Vec2 ToScreen(unsigned windowId, float x, float y, bool normalised) const;
    int FreeFingerId() const;
    void CancelEverything();

    SDL_Window* m_window;
    int m_fallbackWidth = 1280;
    int m_fallbackHeight = 720;
    std::function<void(const SDL_Event&)> m_listener;
    std::vector<InputEvent> m_queue;
    bool m_quit = false;

    int m_mouseFinger = -1;  // finger id while the left button is held
    Vec2 m_mousePosition;
    struct TouchFinger {
        long long sdlId;
        int fingerId;
        Vec2 position;
    };
    std::vector<TouchFinger> m_touches;
    std::vector<KeyCode> m_heldKeys;
};

}  // namespace engine

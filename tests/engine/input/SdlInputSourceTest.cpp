// SDL events pushed into SDL's own queue under the dummy video driver come out
// as the game's touches and keys, in screen points (origin bottom-left).
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

namespace {

// Each test gets a fresh Input over an emptied SDL queue. Helpers push raw events, and an Update
// then reads what was pushed.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its driver during init, so the hint has to come first; the dummy driver needs
        // no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Starting up can queue events of its own. They are pumped in and dropped here, or the
        // first Update would take them for input.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        auto source = std::make_unique<SdlInputSource>();
        sdl = source.get();
        input = std::make_unique<Input>(std::move(source));
    }
    void TearDown() override {
        // SetWindow gives the source the window, so the source goes first, then the window, then
        // the video subsystem the window belongs to.
        input.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // SDL copies the event into its queue, so a local is enough. It returns 1 when queued, 0 when
    // filtered out and a negative number on error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Coordinates are SDL's, with y growing downwards. Window id 0 names no window; which tells a
    // real mouse from one SDL makes up from touch.
    static void Mouse(Uint32 type, int x, int y, Uint32 windowId = 0, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so position must be written through the member that matches the
        // type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.windowID = windowId;
            e.motion.which = which;
            e.motion.state = 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.windowID = windowId;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the surface, 0 to 1, not as pixels.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }

    // Borrowed from input, which owns it; dangling once TearDown resets input.
    SdlInputSource* sdl = nullptr;
    std::unique_ptr<Input> input;
    SDL_Window* window = nullptr;
};

TEST_F(SdlInput, MouseIsFingerZeroInScreenPoints) {
    // With no window and no fallback size set, y is flipped against a height of 720.
    Mouse(SDL_MOUSEMOTION, 50, 60);
    input->Update(true);
    EXPECT_EQ(input->touchCount(), 0);
    EXPECT_EQ(input->mousePosition(), Vec2(50, 660));  // 720 - 60

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    input->Update(true);
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).fingerId, 0);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input->GetTouch(0).position, Vec2(100, 520));

    Mouse(SDL_MOUSEMOTION, 110, 190);
    input->Update(true);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
    // y fell from 200 to 190 in SDL's terms, which is upwards, so the delta is 530 - 520 = +10.
    EXPECT_EQ(input->GetTouch(0).deltaPosition, Vec2(10, 10));

    input->Update(true);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);

    Mouse(SDL_MOUSEBUTTONUP, 110, 190);
    input->Update(true);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    input->Update(true);
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(SdlInput, TouchFingersGetSmallIdsAndMadeUpDuplicatesAreSkipped) {
    sdl->SetFallbackScreenSize(1000, 500);
    Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 77, 0.1f, 0.9f);
    // What SDL makes up from a touch (a mouse press) and from the mouse (a touch).
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 125, 0, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 5, 0.3f, 0.3f, SDL_MOUSE_TOUCHID);
    input->Update(true);
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->GetTouch(0).fingerId, 0);
    // 0.5 * 1000 = 500 across, and 500 - 0.25 * 500 = 375 up. SDL's ids 9001 and 77 become 0 and 1
    // in order of pressing.
    EXPECT_EQ(input->GetTouch(0).position, Vec2(500, 375));
    EXPECT_EQ(input->GetTouch(1).fingerId, 1);
    EXPECT_EQ(input->GetTouch(1).position, Vec2(100, 50));

    Finger(SDL_FINGERMOTION, 77, 0.2f, 0.9f);
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
    input->Update(true);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input->GetTouch(1).deltaPosition, Vec2(100, 0));

    // A new finger takes the lowest free id.
    Finger(SDL_FINGERDOWN, 4242, 0.0f, 0.0f);
    input->Update(true);
    ASSERT_EQ(input->touchCount(), 2);
    // Lifting 9001 freed id 0. The new touch is still listed second, because the list keeps order
    // of pressing and the finger with id 1 came before.
    EXPECT_EQ(input->GetTouch(1).fingerId, 0);
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(SdlInput, KeysWithBackAsEscapeAndRepeatsIgnored) {
    Key(SDL_KEYDOWN, SDLK_AC_BACK);
    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    Key(SDL_KEYDOWN, SDLK_s);
    Key(SDL_KEYDOWN, SDLK_F11);
    Key(SDL_KEYDOWN, SDLK_3);
    Key(SDL_KEYDOWN, SDLK_CAPSLOCK);  // not one of ours
    input->Update(true);
    for (KeyCode k : {KeyCode::Escape, KeyCode::LeftShift, KeyCode::S, KeyCode::F11, KeyCode::Alpha3}) {
        EXPECT_TRUE(input->GetKeyDown(k)) << KeyCodeName(k);
    }
    Key(SDL_KEYUP, SDLK_AC_BACK);
    // S is still held from the frame before, so this repeat must not show as a new press.
    Key(SDL_KEYDOWN, SDLK_s, true);
    input->Update(true);
    EXPECT_TRUE(input->GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input->GetKeyDown(KeyCode::S));
    EXPECT_TRUE(input->GetKey(KeyCode::S));
    EXPECT_EQ(SdlInputSource::TranslateKey(SDLK_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(SdlInputSource::TranslateKey(SDLK_z), KeyCode::Z);
    EXPECT_EQ(SdlInputSource::TranslateKey(SDLK_RETURN), KeyCode::Return);
}

TEST_F(SdlInput, LosingFocusLetsGoOfEverythingAndIsReportedForOneFrame) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Key(SDL_KEYDOWN, SDLK_SPACE);
    input->Update(true);
    EXPECT_FALSE(input->focusLostThisFrame());
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    input->Update(true);
    EXPECT_TRUE(input->focusLostThisFrame());
    // Cancelled rather than ended, so the lost press does not count as a click; the held key goes
    // up in the same frame.
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input->GetKeyUp(KeyCode::Space));
    // The release that arrives later changes nothing.
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    input->Update(true);
    EXPECT_FALSE(input->focusLostThisFrame());
    input->Update(true);
    EXPECT_EQ(input->touchCount(), 0);

    // Going to the background is the same loss; other window events are not.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    input->Update(true);
    EXPECT_FALSE(input->focusLostThisFrame());
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Push(background);
    input->Update(true);
    EXPECT_TRUE(input->focusLostThisFrame());
}

TEST_F(SdlInput, QuitRequestAndRawEventsReachTheHost) {
    int seen = 0;
    sdl->SetEventListener([&](const SDL_Event&) { ++seen; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Mouse(SDL_MOUSEMOTION, 1, 1);
    // Pump empties SDL's queue but keeps the translated input for the next Update. The listener
    // has then seen both raw events, before any frame ran.
    sdl->Pump();  // the host looks before the frame
    EXPECT_TRUE(input->quitRequested());
    EXPECT_EQ(seen, 2);
    input->Update(true);  // what the host pumped still reaches the game
    EXPECT_EQ(input->mousePosition(), Vec2(1, 719));
    sdl->ClearQuitRequest();
    EXPECT_FALSE(input->quitRequested());
}

TEST_F(SdlInput, WindowCoordinatesScaleToOutputPixels) {
    window = SDL_CreateWindow("input", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    sdl->SetWindow(window);
    int pw = 0, ph = 0;
    // The pixel size can differ from the window's size on dense displays, so the expected values
    // are built from it: 320 of 640 is half across, 90 of 360 from the top is three quarters up.
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 90, SDL_GetWindowID(window));
    input->Update(true);
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_FLOAT_EQ(input->GetTouch(0).position.x, pw * 0.5f);
    EXPECT_FLOAT_EQ(input->GetTouch(0).position.y, ph * 0.75f);
}

}  // namespace

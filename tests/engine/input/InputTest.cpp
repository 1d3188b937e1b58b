// Touch phases, keys and the UI pointer from scripted events, frame by frame.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"

using namespace engine;

namespace {

// One Input on a scripted source. Input owns the source, so script is a borrowed pointer that is
// valid for as long as the Rig's input.
struct Rig {
    Input input;
    ScriptedInputSource* script;
    Rig() : input(std::make_unique<ScriptedInputSource>()) {
        script = static_cast<ScriptedInputSource*>(input.source());
    }
    void Frame(bool multiTouch = true) { input.Update(multiTouch); }
    // Phase of the touch with this finger, or nothing when it is not reported.
    std::optional<TouchPhase> Phase(int finger) const {
        for (const Touch& t : input.touches()) {
            if (t.fingerId == finger) return t.phase;
        }
        return std::nullopt;
    }
};

TEST(InputTouches, OneFingerThroughEveryPhase) {
    Rig r;
    // A row acts on the state the rows before it left behind, so their order matters. An empty
    // phase means the finger must no longer be reported.
    struct Step {
        const char* what;
        std::function<void(ScriptedInputSource&)> act;
        std::optional<TouchPhase> phase;
        Vec2 position, delta;
    };
    // Delta is measured from the position reported a frame earlier, not from the last event: two
    // moves from (13, 24) to (14, 24) and (16, 20) give (3, -4). A release moves the finger too,
    // so lifting at (18, 20) gives (2, 0).
    const Step steps[] = {
        {"press",
         [](auto& s) {
             s.Press(0, {10, 20});
         },
         TouchPhase::Began,
         {10, 20},
         {0, 0}},
        {"hold", [](auto&) {}, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {"drag",
         [](auto& s) {
             s.Move(0, {13, 24});
         },
         TouchPhase::Moved,
         {13, 24},
         {3, 4}},
        {"drag twice in a frame",
         [](auto& s) {
             s.Move(0, {14, 24});
             s.Move(0, {16, 20});
         },
         TouchPhase::Moved,
         {16, 20},
         {3, -4}},
        {"move to the same spot",
         [](auto& s) {
             s.Move(0, {16, 20});
         },
         TouchPhase::Stationary,
         {16, 20},
         {0, 0}},
        {"lift",
         [](auto& s) {
             s.Release(0, {18, 20});
         },
         TouchPhase::Ended,
         {18, 20},
         {2, 0}},
        {"gone", [](auto&) {}, std::nullopt, {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*r.script);
        r.Frame();
        ASSERT_EQ(r.Phase(0), step.phase);
        if (!step.phase) {
            EXPECT_EQ(r.input.touchCount(), 0);
            continue;
        }
        ASSERT_EQ(r.input.touchCount(), 1);
        const Touch& t = r.input.GetTouch(0);
        EXPECT_EQ(t.position, step.position);
        EXPECT_EQ(t.deltaPosition, step.delta);
    }
}

TEST(InputTouches, ATapWithinOneFrameStillBeginsAndEnds) {
    Rig r;
    // Press and release are queued together, yet the release is held back a frame, so a reader
    // that looks once per frame sees the touch begin.
    r.script->Tap({5, 5});
    r.Frame();
    EXPECT_EQ(r.Phase(0), TouchPhase::Began);
    EXPECT_TRUE(r.input.pointer().pressed);
    EXPECT_TRUE(r.input.pointer().held);
    r.Frame();
    EXPECT_EQ(r.Phase(0), TouchPhase::Ended);
    EXPECT_TRUE(r.input.pointer().released);
    EXPECT_FALSE(r.input.pointer().held);
    EXPECT_FALSE(r.input.pointer().canceled);
    r.Frame();
    EXPECT_EQ(r.input.touchCount(), 0);
    EXPECT_FALSE(r.input.pointer().released);

    // Press and drag in one frame: it begins where the finger is now.
    r.script->Press(0, {1, 1});
    r.script->Move(0, {4, 5});
    // A move does not wait its turn as a release does: it folds into the press, so the touch
    // begins at (4, 5) with no delta.
    r.Frame();
    EXPECT_EQ(r.Phase(0), TouchPhase::Began);
    EXPECT_EQ(r.input.GetTouch(0).position, Vec2(4, 5));
    EXPECT_EQ(r.input.GetTouch(0).deltaPosition, Vec2(0, 0));
}

TEST(InputTouches, LiftAndPressAgainInOneFrameIsTwoTouches) {
    Rig r;
    r.script->Press(0, {1, 1});
    r.Frame();
    // Lifted, pressed elsewhere and lifted again between two frames: each
    // change waits for its own frame, in order.
    r.script->Release(0, {2, 2});
    r.script->Press(0, {9, 9});
    r.script->Release(0, {9, 9});
    struct Seen {
        std::optional<TouchPhase> phase;
        Vec2 position;
    };
    // Began at (1, 1) has been seen already, so four frames follow: three queued changes of finger
    // 0, then nothing.
    const Seen expected[] = {{TouchPhase::Ended, {2, 2}},
                             {TouchPhase::Began, {9, 9}},
                             {TouchPhase::Ended, {9, 9}},
                             {std::nullopt, {}}};
    for (const Seen& e : expected) {
        r.Frame();
        ASSERT_EQ(r.Phase(0), e.phase);
        if (e.phase) {
            EXPECT_EQ(r.input.GetTouch(0).position, e.position);
        }
    }
}

TEST(InputTouches, CancelledTouchEndsWithoutAClick) {
    Rig r;
    r.script->Press(0, {3, 3});
    r.Frame();
    r.script->Cancel(0);
    r.Frame();
    EXPECT_EQ(r.Phase(0), TouchPhase::Canceled);
    // A cancelled touch still counts as released, so a hold ends for whoever follows it; canceled
    // is what tells it from a real lift.
    EXPECT_TRUE(r.input.pointer().released);
    EXPECT_TRUE(r.input.pointer().canceled);
    r.Frame();
    EXPECT_EQ(r.input.touchCount(), 0);
}

TEST(InputTouches, MultiTouchReportsEveryFingerInOrder) {
    Rig r;
    // The ids are pressed high before low, so the check tells order of pressing from order of id.
    r.script->Press(3, {1, 1});
    r.script->Press(1, {2, 2});
    r.Frame();
    ASSERT_EQ(r.input.touchCount(), 2);
    EXPECT_EQ(r.input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(r.input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(r.input.pointer().position, Vec2(1, 1));  // the first finger down
}

TEST(InputTouches, SingleTouchReportsOnlyTheFirstFinger) {
    Rig r;
    r.script->Press(0, {1, 1});
    r.Frame(false);
    // Pressed while multi-touch is off and another finger is down, so it is left out for the whole
    // of its hold.
    r.script->Press(1, {2, 2});
    r.Frame(false);
    EXPECT_EQ(r.input.touchCount(), 1);
    EXPECT_EQ(r.Phase(1), std::nullopt);

    // The first lifts; the second, still held, stays unreported.
    r.script->Release(0);
    r.Frame(false);
    EXPECT_EQ(r.Phase(0), TouchPhase::Ended);
    r.script->Move(1, {5, 5});
    r.Frame(false);
    EXPECT_EQ(r.input.touchCount(), 0);
    // Its release is as silent as its press, but leaves no finger held, which is what lets a new
    // press count again.
    r.script->Release(1);
    r.Frame(false);
    EXPECT_EQ(r.input.touchCount(), 0);

    // With nothing held, the next finger is the first again.
    r.script->Press(1, {6, 6});
    r.Frame(false);
    EXPECT_EQ(r.Phase(1), TouchPhase::Began);
}

TEST(InputTouches, BadIndexIsLoggedAndReadsAsCancelled) {
    Rig r;
    LogCapture capture;
    // No finger is down, so index 0 is already past the end. Each bad read returns a cancelled
    // touch and logs one error.
    EXPECT_EQ(r.input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(r.input.GetTouch(-1).phase, TouchPhase::Canceled);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST(InputTouches, HoverMovesThePointerWithoutPressing) {
    Rig r;
    r.script->Hover({100, 50});
    r.Frame();
    EXPECT_EQ(r.input.mousePosition(), Vec2(100, 50));
    EXPECT_EQ(r.input.pointer().position, Vec2(100, 50));
    EXPECT_FALSE(r.input.pointer().held);
    EXPECT_EQ(r.input.touchCount(), 0);
    // Stray releases and moves of fingers never pressed change nothing.
    r.script->Release(4, {1, 1});
    r.Frame();
    EXPECT_EQ(r.input.touchCount(), 0);
}

TEST(InputKeys, DownHeldUp) {
    Rig r;
    r.script->KeyDown(KeyCode::Space);
    r.Frame();
    EXPECT_TRUE(r.input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(r.input.GetKey(KeyCode::Space));
    EXPECT_FALSE(r.input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(r.input.GetKey(KeyCode::X));

    r.script->KeyDown(KeyCode::Space);  // a repeat
    r.Frame();
    EXPECT_FALSE(r.input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(r.input.GetKey(KeyCode::Space));

    r.script->KeyUp(KeyCode::Space);
    r.Frame();
    EXPECT_TRUE(r.input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(r.input.GetKey(KeyCode::Space));
    r.Frame();
    EXPECT_FALSE(r.input.GetKeyUp(KeyCode::Space));
}

TEST(InputKeys, APressWithinOneFrameIsDownThenUp) {
    Rig r;
    // The two keys share the frame: a key's own release waits for the next one, but a press of
    // another key does not.
    r.script->PressKey(KeyCode::Escape);
    r.script->PressKey(KeyCode::X);
    r.Frame();
    EXPECT_TRUE(r.input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(r.input.GetKeyDown(KeyCode::X));
    r.Frame();
    EXPECT_TRUE(r.input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(r.input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(r.input.GetKeyUp(KeyCode::X));
    r.Frame();
    EXPECT_FALSE(r.input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(r.input.GetKey(KeyCode::None));
    EXPECT_FALSE(r.input.GetKey(KeyCode::Count));
}

TEST(InputKeys, APressTakenByOneReaderIsGoneForTheRestOfTheFrame) {
    Rig r;
    r.script->PressKey(KeyCode::Escape);
    r.Frame();
    // Taking the press clears it for readers that come later in the frame, so one key press cannot
    // be acted on twice; the held state and the release are left alone.
    EXPECT_TRUE(r.input.UseKeyDown(KeyCode::Escape));
    EXPECT_FALSE(r.input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(r.input.GetKey(KeyCode::Escape)) << "still held";
    EXPECT_FALSE(r.input.UseKeyDown(KeyCode::Escape)) << "taken once";
    EXPECT_FALSE(r.input.UseKeyDown(KeyCode::X));
    r.Frame();
    EXPECT_TRUE(r.input.GetKeyUp(KeyCode::Escape)) << "its release comes as usual";
}

TEST(InputFocus, AFocusLossIsReportedForOneFrameInItsOrder) {
    Rig r;
    r.script->Press(0, {5, 5});
    // Queued after the press in the same frame, the loss neither drops nor cancels the touch. The
    // scripted source reports the loss and lets go of nothing by itself.
    r.script->LoseFocus();
    r.Frame();
    EXPECT_TRUE(r.input.focusLostThisFrame());
    EXPECT_EQ(r.Phase(0), TouchPhase::Began) << "the loss moves no finger";
    r.Frame();
    EXPECT_FALSE(r.input.focusLostThisFrame());
}

TEST(InputKeys, NamesReadBack) {
    // Starts at 1, leaving out value 0. Reading back also proves the names differ, since two keys
    // with one name could not both come back.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::F11), "F11");
    EXPECT_EQ(KeyCodeFromName("Alpha7"), KeyCode::Alpha7);
    EXPECT_FALSE(KeyCodeFromName("Hyper"));
}

// In a world, input is read at the start of the frame with its multi-touch
// switch, so Update already sees it.
TEST(InputInWorld, FrameStartReadsTheScriptAndTheSwitch) {
    struct Watcher : ComponentT<Watcher> {
        std::vector<int> counts;
        bool escape = false;
        void Update() override {
            const Input* input = world().GetService<Input>();
            counts.push_back(input->touchCount());
            // escape is latched, as GetKeyDown holds for one frame and the test looks a frame
            // later.
            escape = escape || input->GetKeyDown(KeyCode::Escape);
        }
    };
    World world;
    auto source = std::make_unique<ScriptedInputSource>();
    // Taken before the move: the world then owns the source, but the object stays at the same
    // address, so the reference holds.
    ScriptedInputSource& script = *source;
    Input& input = world.AddService<Input>(std::move(source));
    Watcher& watcher = world.CreateGameObject("W").AddComponent<Watcher>();
    world.time().SetMultiTouchEnabled(false);
    world.Tick(0.02f);  // Start

    script.Press(0, {1, 1});
    script.Press(1, {2, 2});
    script.PressKey(KeyCode::Escape);
    world.Tick(0.02f);
    world.time().SetMultiTouchEnabled(true);
    script.Press(2, {3, 3});
    world.Tick(0.02f);
    // The first frame has no events, the second reports one of two fingers. In the third, three
    // are down but 2 are counted: switching multi-touch on does not bring in the finger that was
    // left out.
    EXPECT_EQ(watcher.counts, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(watcher.escape);

    // A quit request shows at once, with no Tick between, unlike touches and keys, which wait for
    // the frame.
    EXPECT_FALSE(input.quitRequested());
    script.RequestQuit();
    EXPECT_TRUE(input.quitRequested());
}

}  // namespace

// A script played alongside a live source (the bot in a window): both are
// heard, and the live source's quit request still closes the game.
TEST(InputKeys, AScriptAlongsideALiveSourceHearsBoth) {
    auto liveOwned = std::make_unique<ScriptedInputSource>();
    ScriptedInputSource& live = *liveOwned;
    // The outer source wraps the live one and owns it, so the reference to live is taken first;
    // both stay valid while input lives.
    Input input(std::make_unique<ScriptedInputSource>(std::move(liveOwned)));
    auto& script = static_cast<ScriptedInputSource&>(*input.source());
    live.PressKey(KeyCode::Escape);
    script.PressKey(KeyCode::X);
    input.Update(true);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::X));
    EXPECT_FALSE(input.quitRequested());
    // The request is made on the inner source and seen through the outer one.
    live.RequestQuit();
    EXPECT_TRUE(input.quitRequested());
}

// The animator's state machine as screens, platforms and pickups use it:
// triggers, exit times, clip events, Play restarts, freezing, update modes,
// inactive objects and copies.
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using animtest::AnimWorld;
using animtest::EventLog;
using animtest::Fader;
using animtest::Parse;

namespace {

// A panel: hidden until "Open", fades in over 0.25 s, then idles; "Close"
// from anywhere fades out and calls Hide at the end.
const char* kPanel = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Close", "type": "trigger"}],
  "clips": {
    "FadeIn": {"duration": 0.25,
               "tracks": [{"component": "Fader", "property": "alpha", "keys": [[0, 0], [0.25, 1]]}],
               "events": [{"time": 0, "function": "Began"}, {"time": 0.25, "function": "Shown"}]},
    "Idle": {"duration": 1, "loop": true,
             "tracks": [{"component": "Fader", "property": "alpha", "keys": [[0, 1]]}]},
    "FadeOut": {"duration": 0.2,
                "tracks": [{"component": "Fader", "property": "alpha", "keys": [[0, 1], [0.2, 0]]}],
                "events": [{"time": 0.2, "function": "Hide"}]}
  },
  "layers": [{"name": "Base", "defaultState": "Hidden",
    "anyState": [{"to": "Off", "trigger": "Close", "canTransitionToSelf": false}],
    "states": [
      {"name": "Hidden", "transitions": [{"to": "On", "trigger": "Open"}]},
      {"name": "On", "clip": "FadeIn", "transitions": [{"to": "OnIdle", "exitTime": 1}]},
      {"name": "OnIdle", "clip": "Idle"},
      {"name": "Off", "clip": "FadeOut"}
    ]}]
})";

// The member order matters: log exists before EventLog gets its address, and object before the
// components added to it. The animator is bound in the constructor because it needs the machine
// text. EventLog is given only "Began" and "Shown", so a test that cares about "Hide" registers
// its own receiver.
struct Panel : AnimWorld {
    std::vector<std::string> log;
    GameObject& object = world.CreateGameObject("Panel");
    Fader& fader = object.AddComponent<Fader>();
    EventLog& events = object.AddComponent<EventLog>(&log, std::vector<std::string>{"Began", "Shown"});
    Animator& anim;
    explicit Panel(const char* text = kPanel) : anim(object.AddComponent<Animator>(Parse(text))) {}
};

TEST(Animator, TriggerStartsTheStateInTheSameFrameAndIsUsedUp) {
    Panel p;
    p.Frames(2);
    EXPECT_TRUE(p.anim.IsInState("Hidden"));
    // -1 is the value the Fader holds until a track writes to it, so other tests also use it to
    // show that nothing was animated.
    EXPECT_FLOAT_EQ(p.fader.alpha, -1);  // a state without a clip writes nothing

    p.anim.SetTrigger("Open");
    // Setting a trigger only marks it. The transition is taken, and the trigger cleared, in the
    // next frame.
    EXPECT_TRUE(p.anim.IsTriggerSet("Open"));
    p.Frames(1);
    EXPECT_TRUE(p.anim.IsInState("On"));
    EXPECT_FALSE(p.anim.IsTriggerSet("Open"));
    EXPECT_FLOAT_EQ(p.fader.alpha, 0);  // sampled at its start in the transition frame
    EXPECT_EQ(p.log, std::vector<std::string>{"Began"});

    p.Frames(1);
    // One 0.1 s frame into a 0.25 s clip is 0.1 / 0.25 = 0.4. Alpha equals normalised time here
    // because the track runs in a straight line from 0 to 1 over the whole clip.
    EXPECT_NEAR(p.fader.alpha, 0.4f, 1e-5f);
    EXPECT_NEAR(p.anim.normalisedTime(), 0.4f, 1e-5f);
}

TEST(Animator, ExitTimeHandsOverWhenTheClipEnds) {
    Panel p;
    p.anim.SetTrigger("Open");
    p.Frames(1);  // On at 0
    p.Frames(2);  // 0.2 s in: still fading
    EXPECT_TRUE(p.anim.IsInState("On"));
    EXPECT_NEAR(p.fader.alpha, 0.8f, 1e-5f);
    EXPECT_EQ(p.log, std::vector<std::string>{"Began"});

    p.Frames(1);  // 0.3 s: past the end, event at the end, then OnIdle
    // 0.3 / 0.25 = 1.2 has passed the exit time of 1. "Shown" sits exactly at the clip's end and
    // must still fire although the state is left in that same frame.
    EXPECT_TRUE(p.anim.IsInState("OnIdle"));
    EXPECT_FLOAT_EQ(p.fader.alpha, 1);
    EXPECT_EQ(p.log, (std::vector<std::string>{"Began", "Shown"}));

    p.Frames(20);  // idling loops; nothing more fires
    EXPECT_TRUE(p.anim.IsInState("OnIdle"));
    EXPECT_EQ(p.log.size(), 2u);
}

TEST(Animator, AnyStateTriggerAndAnEndEventThatHidesTheObject) {
    Panel p;
    // The panel's own hide step: deactivate the object from its clip's last event.
    p.events.RegisterInvokable("Hide", [&] {
        // This runs in the frame that fires the clip event, so the animator is stopped by its own
        // clip while that frame is still being worked through.
        p.log.push_back("Hide");
        p.object.SetActive(false);
    });
    p.anim.SetTrigger("Open");
    // The first frame enters On at 0, the next three reach 0.3 s and hand over to OnIdle, and the
    // fifth idles.
    p.Frames(5);
    ASSERT_TRUE(p.anim.IsInState("OnIdle"));

    p.anim.SetTrigger("Close");
    p.Frames(1);
    EXPECT_TRUE(p.anim.IsInState("Off"));
    // The frame above entered Off at 0, so two frames of 0.1 s reach the event at 0.2 s. Alpha
    // must be 0 afterwards: the clip's last sample is written even though the object is hidden in
    // that frame.
    p.Frames(2);
    EXPECT_FALSE(p.object.activeSelf());
    EXPECT_EQ(p.log.back(), "Hide");
    EXPECT_EQ(p.system.runningCount(), 0u);
    EXPECT_FLOAT_EQ(p.fader.alpha, 0);

    // Shown again: it starts over from its default state.
    p.object.SetActive(true);
    // Checked before another frame runs, because the reset belongs to the activation itself and
    // not to the next update.
    EXPECT_TRUE(p.anim.IsInState("Hidden"));
    EXPECT_FLOAT_EQ(p.anim.normalisedTime(), 0);
    p.Frames(3);
    EXPECT_TRUE(p.anim.IsInState("Hidden"));
}

TEST(Animator, PlayRestartsAStateThatIsAlreadyPlaying) {
    Panel p;
    p.anim.Play("On", 0, 0);
    // Unlike a state entered by a transition, one started with Play moves on by a full step in the
    // next frame: two frames give 0.2 / 0.25 = 0.8, not 0.4.
    p.Frames(2);
    EXPECT_NEAR(p.anim.normalisedTime(), 0.8f, 1e-5f);
    EXPECT_EQ(p.log, std::vector<std::string>{"Began"});

    p.anim.Play("On", 0, 0);
    // The restart shows at once, without a frame. The event at time 0 then fires a second time in
    // the frame that follows.
    EXPECT_FLOAT_EQ(p.anim.normalisedTime(), 0);
    p.Frames(1);
    EXPECT_NEAR(p.fader.alpha, 0.4f, 1e-5f);
    EXPECT_EQ(p.log, (std::vector<std::string>{"Began", "Began"}));

    // From the middle, on whichever layer has the state.
    p.anim.Play("On", -1, 0.5f);
    p.Frames(1);
    // Half of 0.25 s is 0.125 s, and one frame makes it 0.225 s: 0.225 / 0.25 = 0.9.
    EXPECT_NEAR(p.fader.alpha, 0.9f, 1e-5f);
    EXPECT_EQ(p.log.size(), 2u);  // the start event lies before the start point
}

TEST(Animator, PlayingAnUnknownStateChangesNothing) {
    Panel p;
    LogCapture capture;
    p.anim.Play("Nope");
    // The state exists but the machine has one layer, so index 3 is refused with a warning of its
    // own. With the unknown name above, that makes the two warnings counted below.
    p.anim.Play("On", 3);
    EXPECT_TRUE(p.anim.IsInState("Hidden"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Nope"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST(Animator, SwitchedOffItFreezesAndResumesWhereItWas) {
    Panel p;
    p.anim.Play("On");
    p.Frames(1);
    ASSERT_NEAR(p.fader.alpha, 0.4f, 1e-5f);

    p.anim.SetEnabled(false);
    // Time spent switched off must not be caught up later. After re-enabling, one frame gives 0.2
    // s in all, or 0.8; counting these five frames would have put the clip past its end.
    p.Frames(5);
    EXPECT_NEAR(p.fader.alpha, 0.4f, 1e-5f);
    EXPECT_NEAR(p.anim.normalisedTime(), 0.4f, 1e-5f);
    EXPECT_TRUE(p.anim.IsInState("On"));

    p.anim.SetEnabled(true);
    p.Frames(1);
    EXPECT_NEAR(p.fader.alpha, 0.8f, 1e-5f);
}

TEST(Animator, NormalModeStopsWithGameTimeUnscaledModeDoesNot) {
    for (auto mode : {Animator::UpdateMode::Normal, Animator::UpdateMode::UnscaledTime}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Panel p;
        p.anim.updateMode = mode;
        // A time scale of 0 stops game time while the frames keep coming, which is what separates
        // the two modes.
        p.world.time().SetTimeScale(0);
        p.anim.Play("On");
        p.Frames(2);
        // Unscaled time covers 0.2 s of the 0.25 s clip. In Normal mode the expected alpha is 0
        // and not the untouched -1: the state is still sampled at its start when no time passes.
        const float expected = mode == Animator::UpdateMode::Normal ? 0.0f : 0.8f;
        EXPECT_NEAR(p.anim.normalisedTime(), expected, 1e-5f);
        EXPECT_NEAR(p.fader.alpha, expected, 1e-5f);
    }
}

TEST(Animator, SpeedScalesTime) {
    Panel p;
    // One 0.1 s frame counts as 0.2 s of clip time, and 0.2 / 0.25 = 0.8.
    p.anim.speed = 2;
    p.anim.Play("On");
    p.Frames(1);
    EXPECT_NEAR(p.fader.alpha, 0.8f, 1e-5f);
}

TEST(Animator, PlayOnAnInactiveObjectPlaysNothingAndItStartsFreshWhenShown) {
    Panel p;
    // OnIdle differs from the default state, so the checks can tell a state kept while hidden from
    // one that was reset on activation.
    p.anim.Play("OnIdle");
    p.Frames(1);
    p.object.SetActive(false);
    LogCapture capture;
    p.anim.Play("On");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
    p.Frames(3);
    EXPECT_TRUE(p.anim.IsInState("OnIdle"));  // untouched while hidden
    EXPECT_FLOAT_EQ(p.fader.alpha, 1);

    p.anim.SetTrigger("Open");  // set while hidden: cleared by the restart
    p.object.SetActive(true);
    EXPECT_TRUE(p.anim.IsInState("Hidden"));
    p.Frames(2);
    EXPECT_TRUE(p.anim.IsInState("Hidden"));
    // On begins with the "Began" event, so an empty log proves that neither the refused Play nor
    // the trigger set while hidden ever entered it.
    EXPECT_EQ(p.log, std::vector<std::string>{});
}

TEST(Animator, ObjectCreatedInactiveStartsWhenActivated) {
    AnimWorld w;
    GameObject& go = w.world.CreateGameObject("Chest");
    go.SetActive(false);
    Fader& fader = go.AddComponent<Fader>();
    // Adding the animator to an inactive object must not start it: the Fader keeps its -1 through
    // the frames below, and Play is refused with a warning.
    Animator& anim = go.AddComponent<Animator>(Parse(kPanel));
    LogCapture capture;
    anim.Play("On");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
    w.Frames(2);
    EXPECT_FLOAT_EQ(fader.alpha, -1);
    go.SetActive(true);
    // Play is accepted straight after activation, with no frame in between, and the next frame
    // shows 0.1 / 0.25 = 0.4.
    anim.Play("On");
    w.Frames(1);
    EXPECT_NEAR(fader.alpha, 0.4f, 1e-5f);
}

// Conditions on bools and ints pick the transition; the first that holds wins.
TEST(Animator, BoolIntAndFloatConditions) {
    // A bool condition without a value asks for true, while "One" asks for false explicitly and
    // needs both of its conditions to hold.
    const char* text = R"({
      "parameters": [{"name": "open", "type": "bool"}, {"name": "count", "type": "int", "default": 0},
                     {"name": "level", "type": "float"}],
      "layers": [{"defaultState": "A", "states": [
        {"name": "A", "transitions": [
          {"to": "Open", "conditions": [{"parameter": "open"}]},
          {"to": "Many", "conditions": [{"parameter": "count", "mode": "greater", "value": 2}]},
          {"to": "One", "conditions": [{"parameter": "count", "mode": "equals", "value": 1},
                                       {"parameter": "open", "value": false}]},
          {"to": "Low", "conditions": [{"parameter": "level", "mode": "less", "value": -0.5}]}
        ]},
        {"name": "Open"}, {"name": "Many"}, {"name": "One"}, {"name": "Low"}
      ]}]
    })";
    struct Case {
        bool open;
        int count;
        float level;
        const char* expected;
    };
    // {true, 5} satisfies both Open and Many, and Open wins because it is listed first. "greater"
    // and "less" are strict: a count of 2 does not pass "greater 2" and a level of -0.5 does not
    // pass "less -0.5", so both rows stay in A.
    const Case cases[] = {
        {false, 0, 0, "A"}, {true, 0, 0, "Open"}, {true, 5, 0, "Open"},  {false, 3, 0, "Many"},
        {false, 2, 0, "A"}, {false, 1, 0, "One"}, {false, 0, -1, "Low"}, {false, 0, -0.5f, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A new world for each row keeps parameters and the current state from carrying over into
        // the next case.
        AnimWorld w;
        Animator& anim = w.world.CreateGameObject("X").AddComponent<Animator>(Parse(text));
        anim.SetBool("open", c.open);
        anim.SetInteger("count", c.count);
        anim.SetFloat("level", c.level);
        w.Frames(1);
        EXPECT_EQ(anim.GetCurrentStateName(), c.expected);
        EXPECT_EQ(anim.GetBool("open"), c.open);
        EXPECT_EQ(anim.GetInteger("count"), c.count);
    }
}

TEST(Animator, TriggersStayUntilUsedOrReset) {
    const char* text = R"({
      "parameters": [{"name": "Crumble", "type": "trigger"}, {"name": "armed", "type": "bool"}],
      "layers": [{"states": [
        {"name": "Solid", "transitions": [{"to": "Crumbling", "trigger": "Crumble",
                                           "conditions": [{"parameter": "armed"}]}]},
        {"name": "Crumbling"}]}]
    })";
    AnimWorld w;
    Animator& anim = w.world.CreateGameObject("Platform").AddComponent<Animator>(Parse(text));
    // Set by hash here and read by name below: both must reach the same parameter.
    anim.SetTrigger(Animator::StringToHash("Crumble"));
    // The transition needs the trigger and "armed" together. While "armed" is false the trigger is
    // not used up, however many frames pass.
    w.Frames(3);
    EXPECT_TRUE(anim.IsInState("Solid"));
    EXPECT_TRUE(anim.IsTriggerSet("Crumble"));
    // The reset must come before "armed" is set, or the waiting trigger would start the transition
    // in the next frame.
    anim.ResetTrigger("Crumble");
    anim.SetBool("armed", true);
    w.Frames(1);
    EXPECT_TRUE(anim.IsInState("Solid"));

    anim.SetTrigger("Crumble");
    w.Frames(1);
    EXPECT_TRUE(anim.IsInState("Crumbling"));
    EXPECT_FALSE(anim.IsTriggerSet("Crumble"));
}

TEST(Animator, UnknownParametersAreReportedOncePerController) {
    // Both animators share this one controller, and that is what the warning limit is tied to.
    auto controller = Parse(kPanel);
    AnimWorld w;
    Animator& a = w.world.CreateGameObject("A").AddComponent<Animator>(controller);
    Animator& b = w.world.CreateGameObject("B").AddComponent<Animator>(controller);
    LogCapture capture;
    for (int i = 0; i < 3; ++i) {
        a.SetTrigger("Opne");
        b.SetTrigger("Opne");
    }
    a.SetBool("Open", true);  // exists, but is a trigger
    // Six calls with the misspelt name give one warning, and the bool call on a trigger parameter
    // gives the other.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Opne"));
    w.Frames(1);
    // Had SetBool set the trigger, the frame above would have moved this animator to On.
    EXPECT_TRUE(a.IsInState("Hidden"));
}

TEST(Animator, LoopingClipFiresItsEventsEveryPassAndExitTimeInsideTheLoop) {
    const char* text = R"({
      "parameters": [{"name": "Stop", "type": "trigger"}],
      "clips": {"Spin": {"duration": 0.5, "loop": true, "events": [{"time": 0.2, "function": "Tick"}]}},
      "layers": [{"states": [
        {"name": "Spin", "clip": "Spin",
         "transitions": [{"to": "Rest", "exitTime": 0.5, "trigger": "Stop"}]},
        {"name": "Rest"}]}]
    })";
    AnimWorld w;
    std::vector<std::string> log;
    GameObject& go = w.world.CreateGameObject("Coin");
    go.AddComponent<EventLog>(&log, std::vector<std::string>{"Tick"});
    Animator& anim = go.AddComponent<Animator>(Parse(text));
    w.Frames(10);  // one second: two passes
    // The clip lasts 0.5 s, so "Tick" is due at 0.2 s and again at 0.7 s.
    EXPECT_EQ(log.size(), 2u);
    // Normalised time keeps counting across passes instead of wrapping to 0. The bound is a little
    // below 2 because ten added float steps need not reach it exactly.
    EXPECT_GT(anim.normalisedTime(), 1.9f);

    // The stop waits for the middle of a pass (normalised 2.5 here).
    anim.SetTrigger("Stop");
    w.Frames(1);  // 1.1 s = 2.2
    EXPECT_TRUE(anim.IsInState("Spin"));
    w.Frames(2);  // 1.3 s = 2.6: passed 2.5
    EXPECT_TRUE(anim.IsInState("Rest"));
}

TEST(Animator, TracksWriteTransformsActivityAndColours) {
    // Paths are relative to the animator's object. In "keys" the time comes first and the
    // components follow, so [1, 2, 4] means x 2 and y 4 at one second. "curve" and "curves" hold
    // eased keys, and "curves" names the axes it drives.
    const char* text = R"({
      "clips": {"Open": {"duration": 1, "tracks": [
        {"path": "Lid", "property": "active", "keys": [[0, 0], [0.2, 1]]},
        {"path": "Lid", "property": "localPosition", "keys": [[0, 0, 0], [1, 2, 4]]},
        {"path": "Lid", "property": "localRotation", "curve": [[0, 0], [1, 90]]},
        {"path": "Lid", "property": "localScale", "curves": {"y": [[0, 1, 1, 1], [1, 2, 1, 1]]}},
        {"path": "Lid/Gem", "component": "Fader", "property": "color",
         "keys": [[0, 1, 0, 0, 1], [1, 0, 0, 1, 0.5]]}
      ]}},
      "layers": [{"states": [{"name": "Open", "clip": "Open"}]}]
    })";
    AnimWorld w;
    GameObject& chest = w.world.CreateGameObject("Chest");
    GameObject& lid = w.world.CreateGameObject("Lid", &chest.transform());
    GameObject& gem = w.world.CreateGameObject("Gem", &lid.transform());
    Fader& fader = gem.AddComponent<Fader>();
    // An x scale other than 1 makes it visible if the track, which has a curve for y only,
    // overwrites the other axis.
    lid.transform().SetLocalScale({3, 1, 1});
    chest.AddComponent<Animator>(Parse(text));

    w.Frames(1);  // 0.1 s
    // Halfway between the keys at 0 and 0.2 s the lid is still off: activity holds the earlier key
    // until the later one is reached.
    EXPECT_FALSE(lid.activeSelf());
    w.Frames(4);  // 0.5 s
    EXPECT_TRUE(lid.activeSelf());
    const Vec3 p = lid.transform().localPosition();
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    // A 0-to-90 ease with zero slopes: h01(0.5) = 0.5.
    EXPECT_NEAR(lid.transform().localRotation(), 45, 1e-3f);
    // Slopes 1 on a 1-to-2 line are the chord: linear.
    EXPECT_NEAR(lid.transform().localScale().y, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(lid.transform().localScale().x, 3);  // not animated: kept
    // Halfway through the clip red has gone from 1 to 0.5, blue from 0 to 0.5 and alpha from 1 to
    // 0.75.
    EXPECT_NEAR(fader.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(fader.color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(fader.color.a, 0.75f, 1e-5f);

    // After the end the one-shot leaves its last frame and the game's own
    // changes stand.
    w.Frames(6);
    // Eleven frames are 1.1 s, past the end of the clip, so the position rests on the last key.
    EXPECT_NEAR(lid.transform().localPosition().x, 2, 1e-5f);
    lid.transform().SetLocalPosition({-1, -1, 0});
    w.Frames(3);
    EXPECT_FLOAT_EQ(lid.transform().localPosition().x, -1);
}

TEST(Animator, UnboundTracksAndUnreceivedEventsAreLoggedOncePerAsset) {
    const char* text = R"({
      "clips": {"Pulse": {"duration": 0.5, "loop": true, "tracks": [
        {"path": "Missing", "component": "Fader", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
        {"component": "Fader", "property": "beta", "keys": [[0, 0], [0.5, 1]]},
        {"component": "Sprite", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
        {"component": "Fader", "property": "alpha", "keys": [[0, 0], [0.5, 1]]}
      ], "events": [{"time": 0.1, "function": "Nobody"}]}},
      "layers": [{"states": [{"name": "Pulse", "clip": "Pulse"}]}]
    })";
    // The second argument names the asset, and the messages are expected to carry that name.
    auto controller = Parse(text, "Anim/Pulse.json");
    AnimWorld w;
    LogCapture capture;
    std::vector<Fader*> faders;
    for (int i = 0; i < 3; ++i) {
        GameObject& go = w.world.CreateGameObject(fmt::format("Heart{}", i));
        faders.push_back(&go.AddComponent<Fader>());
        go.AddComponent<Animator>(controller);
    }
    // 1.2 s is more than two passes of the 0.5 s loop on three objects, so each fault comes up
    // repeatedly and must still be logged a single time.
    w.Frames(12);
    const auto entries = capture.Entries();
    // Counts errors that contain both the fragment and the asset name, so a message that fails to
    // say which asset is at fault does not count.
    auto count = [&](const char* fragment) {
        int n = 0;
        for (const auto& e : entries) {
            if (e.level == LogLevel::Error && e.message.find(fragment) != std::string::npos &&
                e.message.find("Anim/Pulse.json") != std::string::npos)
                ++n;
        }
        return n;
    };
    EXPECT_EQ(count("Missing:Fader.alpha"), 1);
    // A track is labelled path:component.property, with "." as the path when it targets the
    // animator's own object.
    EXPECT_EQ(count(".:Fader.beta"), 1);
    EXPECT_EQ(count(".:Sprite.alpha"), 1);
    EXPECT_EQ(count("'Nobody'"), 1);
    // The total matches the four faults above, so the good track and the extra copies add no
    // errors.
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    // The good track still plays on every copy.
    for (Fader* f : faders) EXPECT_GE(f->alpha, 0);
}

TEST(Animator, EventArgumentsReachRegisteredReceivers) {
    const char* text = R"({
      "clips": {"Land": {"duration": 0.3, "events": [
        {"time": 0.1, "function": "PlaySound", "stringParameter": "SFX_Land", "intParameter": 2},
        {"time": 0.2, "function": "Plain", "stringParameter": "ignored"}]}},
      "layers": [{"states": [{"name": "Land", "clip": "Land"}]}]
    })";
    // Receives events in two ways. A handler registered with the system's events gets the whole
    // AnimationEvent, while an invokable takes no arguments, so the string given with "Plain" is
    // dropped.
    struct Sounds : ComponentT<Sounds> {
        std::vector<std::string> heard;
        int plain = 0;
        void Awake() override {
            world().GetService<AnimatorSystem>()->events().Register(
                *this, "PlaySound", [this](const AnimationEvent& e) {
                    heard.push_back(fmt::format("{}#{}", e.stringParameter, e.intParameter));
                });
            RegisterInvokable("Plain", [this] { ++plain; });
        }
    };
    AnimWorld w;
    GameObject& go = w.world.CreateGameObject("Hero");
    Sounds& sounds = go.AddComponent<Sounds>();
    go.AddComponent<Animator>(Parse(text));
    // 0.4 s runs past the end of the 0.3 s clip. It does not loop, so each event arrives once.
    w.Frames(4);
    EXPECT_EQ(sounds.heard, std::vector<std::string>{"SFX_Land#2"});
    EXPECT_EQ(sounds.plain, 1);
}

TEST(Animator, CopiesAnimateTheirOwnTree) {
    const char* text = R"({
      "clips": {"Bob": {"duration": 1, "tracks": [
        {"path": "Art", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]}},
      "layers": [{"states": [{"name": "Bob", "clip": "Bob"}]}]
    })";
    AnimWorld w;
    GameObject& original = w.world.CreateGameObject("Pickup");
    GameObject& art = w.world.CreateGameObject("Art", &original.transform());
    Animator& source = original.AddComponent<Animator>(Parse(text));
    source.speed = 0.5f;
    w.Frames(2);  // the original binds to its own child first
    const float originalY = art.transform().localPosition().y;

    // The copy is made after the source has bound its track. If it kept the source's bindings, it
    // would move the original's child instead of its own.
    GameObject* copy = w.world.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    Animator* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->speed, 0.5f);
    // At full speed four frames give y = 0.4; the copied speed of 0.5 would give 0.2. The source
    // is switched off, so a change in the original's child could only come from the copy.
    copied->speed = 1;
    source.SetEnabled(false);
    w.Frames(4);
    EXPECT_FLOAT_EQ(art.transform().localPosition().y, originalY);
    // The source had already played 0.1 s when it was copied. A result of 0.4 and not 0.5 shows
    // that the copy starts from the beginning.
    EXPECT_NEAR(copy->transform().Find("Art")->localPosition().y, 0.4f, 1e-5f);
}

TEST(Animator, TrackThatHidesTheAnimatorsOwnObjectStopsItCleanly) {
    // A track without a path targets the animator's own object, so this clip switches off the
    // object that is playing it while another track still has alpha to write.
    const char* text = R"({
      "clips": {"Vanish": {"duration": 0.3, "tracks": [
        {"property": "active", "keys": [[0, 1], [0.2, 0]]},
        {"component": "Fader", "property": "alpha", "keys": [[0, 1], [0.3, 0]]}]}},
      "layers": [{"states": [{"name": "Vanish", "clip": "Vanish"}]}]
    })";
    AnimWorld w;
    GameObject& go = w.world.CreateGameObject("Pickup");
    go.AddComponent<Fader>();
    Animator& anim = go.AddComponent<Animator>(Parse(text));
    w.Frames(3);
    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(w.system.runningCount(), 0u);
    go.SetActive(true);
    // Activation puts the animator back among the running ones at once, before a frame, and its
    // clip time starts from 0 again.
    EXPECT_EQ(w.system.runningCount(), 1u);
    EXPECT_FLOAT_EQ(anim.normalisedTime(), 0);
}

TEST(Animator, DestroyedMidFrameLeavesTheSystemConsistent) {
    AnimWorld w;
    auto controller = Parse(kPanel);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 4; ++i) {
        objects.push_back(&w.world.CreateGameObject(fmt::format("P{}", i)));
        objects.back()->AddComponent<Fader>();
        objects.back()->AddComponent<Animator>(controller).Play("OnIdle");
    }
    w.Frames(1);
    w.world.Destroy(*objects[1]);
    // Of the four animators one is destroyed and one only deactivated. Neither may be counted as
    // running, which leaves two.
    objects[2]->SetActive(false);
    w.Frames(2);
    EXPECT_EQ(w.system.runningCount(), 2u);
    w.world.Destroy(*objects[0]);
    w.world.Destroy(*objects[3]);
    w.Frames(1);
    EXPECT_EQ(w.system.runningCount(), 0u);
}

TEST(Animator, WithoutTheServiceItSaysSoAndDoesNothing) {
    // A bare World is used because AnimWorld would bring the animator system along. The capture
    // has to start before the component is added, since that is when the error is logged.
    World world;
    LogCapture capture;
    GameObject& go = world.CreateGameObject("Lonely");
    Fader& fader = go.AddComponent<Fader>();
    Animator& anim = go.AddComponent<Animator>(Parse(kPanel));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "AnimatorSystem"));
    anim.Play("On");
    // With no system to drive it, neither Play nor a tick may reach the Fader, which keeps its -1.
    world.Tick(0.1f);
    EXPECT_FLOAT_EQ(fader.alpha, -1);
}

TEST(Animator, NoControllerIsHarmless) {
    AnimWorld w;
    // No controller is given, so queries must return neutral answers: an empty state name, no
    // match and time 0.
    Animator& anim = w.world.CreateGameObject("Empty").AddComponent<Animator>();
    LogCapture capture;
    anim.Play("On");
    anim.SetTrigger("On");
    w.Frames(2);
    EXPECT_EQ(anim.GetCurrentStateName(), "");
    EXPECT_FALSE(anim.IsInState("On"));
    EXPECT_EQ(anim.normalisedTime(), 0);
    EXPECT_GE(capture.Count(LogLevel::Warning), 1);
}

}  // namespace

namespace {

// An idle loop left running for a day still moves smoothly frame to frame.
TEST(Animator, LoopTimeStaysPreciseAfterHours) {
    const char* text = R"({
      "clips": {"Sway": {"duration": 1, "loop": true, "tracks": [
        {"property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]}},
      "layers": [{"states": [{"name": "Sway", "clip": "Sway"}]}]
    })";
    AnimWorld w;
    GameObject& go = w.world.CreateGameObject("Flag");
    Animator& anim = go.AddComponent<Animator>(Parse(text));
    // The start is given in passes. A float near 86400 can only step by 1/128, about 0.008, so
    // adding frame times to such a total would miss the 1e-4 tolerance below. The position within
    // the pass needs finer precision than that.
    anim.Play("Sway", 0, 86400);  // a day of one-second loops
    w.Frames(1);
    EXPECT_NEAR(go.transform().localPosition().x, 0.1f, 1e-4f);
    // A 1/60 s step, about 0.0167, is only about two of those float steps, so a rounded time would
    // show up here as uneven motion.
    w.Frames(1, 1.0f / 60);
    EXPECT_NEAR(go.transform().localPosition().x, 0.1f + 1.0f / 60, 1e-4f);
}

}  // namespace

// The shipped screen state machine keeps the visibility contract screens rely
// on: "On"/"OnIdle" end visible and touchable, "Off"/"OffIdle" end hidden and
// hand over to the screen's finishing step, and an untouched screen reports
// start-up as complete.
#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "engine/core/Log.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Drives the controller loaded from Anim/Panel.json against two fake components on one object,
// then checks what its states write and call. Animated property values land in FakeCanvasGroup,
// events invoked by name land in FakePanel, and Screen builds both in a new world for each case.
// The tests play a state by name, or leave the controller alone, tick some frames and read the
// fakes.
struct FakeCanvasGroup : ComponentT<FakeCanvasGroup> {
    // Starts between the two end values, so a final 0 or 1 must have been written by an animation.
    float alpha = 0.5f;
    bool interactable = false;
    bool blocksRaycasts = false;
    std::string_view TypeName() const override { return "CanvasGroup"; }
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property == "alpha") {
            alpha = value;
        } else if (property == "interactable") {
            interactable = value >= 0.5f;
        } else if (property == "blocksRaycasts") {
            blocksRaycasts = value >= 0.5f;
        } else {
            return false;
        }
        return true;
    }
};

// Counts the screen's finishing calls; deactivates like a screen whose
// object goes off when hidden.
struct FakePanel : ComponentT<FakePanel> {
    int startupComplete = 0;
    int finished = 0;
    void Awake() override {
        RegisterInvokable("OnStartupComplete", [this] { ++startupComplete; });
        RegisterInvokable("FinishDisableTransition", [this] {
            ++finished;
            gameObject().SetActive(false);
        });
    }
};

// Members initialise in declaration order, so the capture is already listening when the
// constructor loads the controller. The destructor body checks the error count while all members
// are still alive.
struct Screen : animtest::AnimWorld {
    LogCapture capture;  // first: load errors count too
    GameObject& object = world.CreateGameObject("MainMenu");
    FakeCanvasGroup& group = object.AddComponent<FakeCanvasGroup>();
    FakePanel& panel = object.AddComponent<FakePanel>();
    Animator& anim;
    Screen()
        : anim(object.AddComponent<Animator>(
              AnimatorControllerLoader::FromFile(testsupport::AssetDir() / "Anim/Panel.json"))) {}
    ~Screen() { EXPECT_EQ(capture.Count(LogLevel::Error), 0); }
};

TEST(PanelAnimation, UntouchedScreenCompletesStartup) {
    Screen s;
    s.Frames(1);
    EXPECT_EQ(s.panel.startupComplete, 1);
}

TEST(PanelAnimation, ShowStatesEndVisibleAndTouchable) {
    for (const char* state : {"On", "OnIdle"}) {
        SCOPED_TRACE(state);
        Screen s;
        s.anim.Play(state, 0, 0);
        s.Frames(1, 1.0f / 60);
        EXPECT_TRUE(s.group.interactable);
        EXPECT_TRUE(s.group.blocksRaycasts);
        s.Frames(30, 1.0f / 60);
        EXPECT_FLOAT_EQ(s.group.alpha, 1);
        EXPECT_TRUE(s.object.activeSelf());
        // Play ran before the first tick, so the start-up event of an untouched screen must not
        // arrive.
        EXPECT_EQ(s.panel.startupComplete, 0);
        EXPECT_EQ(s.panel.finished, 0);
    }
}

TEST(PanelAnimation, HideStatesEndHiddenAndFinishOnce) {
    for (const char* state : {"Off", "OffIdle"}) {
        SCOPED_TRACE(state);
        Screen s;
        // Both flags start false in the fake, so they are first driven true; otherwise the false
        // checks below would pass without any write.
        s.anim.Play("OnIdle", 0, 0);
        s.Frames(2, 1.0f / 60);
        s.anim.Play(state, 0, 0);
        s.Frames(1, 1.0f / 60);
        EXPECT_FALSE(s.group.interactable);
        EXPECT_FALSE(s.group.blocksRaycasts);
        s.Frames(30, 1.0f / 60);
        EXPECT_FLOAT_EQ(s.group.alpha, 0);
        EXPECT_EQ(s.panel.finished, 1);
        EXPECT_FALSE(s.object.activeSelf());
    }
}

}  // namespace

// Animated buttons: the shared cooldown, presses during and after an
// animation, the not-interactable looks, hiding mid-press, and the clock the
// animation follows.
#include <gtest/gtest.h>

#include "FrameworkWorld.h"
#include "engine/ui/BindableMethods.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "ui/framework/SuperButton.h"

namespace {

using namespace fwtest;
using ui::SuperButton;

// Records how often a button's two events ran. Make() puts one on each button, so the counts tell
// which button acted, not just that some button did.
struct Counter : engine::ComponentT<Counter> {
    HOPRUN_COMPONENT("FrameworkTestCounter")
    int starts = 0, finishes = 0;
    void Start_() { ++starts; }
    void Finish() { ++finishes; }
};

struct Buttons : FrameworkWorld {
    GameObject* canvas = nullptr;
    Buttons() {
        // Make() binds by the names "Start" and "Finish", so they are registered here before a
        // button exists. This runs again for each Buttons, also within one test.
        engine::ComponentRegistry::Register<Counter>().Attach(engine::ui::BindableMethods::For<Counter>()
                                                                  .Method("Start", &Counter::Start_)
                                                                  .Method("Finish", &Counter::Finish));
        canvas = &world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        canvas->AddComponent<engine::ui::GraphicRaycaster>();
    }
    // Builds a button on the canvas with both events bound to the Counter on the same object.
    // Callers must keep centres over 200 units apart across or 100 units apart in height, or taps
    // could land on a neighbour.
    SuperButton& Make(const std::string& name, engine::Vec2 at) {
        GameObject& go = world.CreateGameObject(name, &canvas->transform());
        auto& rt = go.AddComponent<engine::ui::RectTransform>();
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta({200, 100});
        go.AddComponent<engine::ui::Image>();
        auto& b = go.AddComponent<SuperButton>();
        auto& c = go.AddComponent<Counter>();
        b.onAnimStart.Add(c, "Start");
        b.onAnimFinish.Add(c, "Finish");
        return b;
    }
    static Counter& Count(SuperButton& b) { return *b.gameObject().GetComponent<Counter>(); }
    // Goes through the scripted input and uses up two frames, about 0.033 s, which the timings in
    // the tests have to include. Tests that call OnClick() skip the input and spend no time.
    void Tap(SuperButton& b) {
        ui::UiDriver(world).Tap(b.gameObject());
        Frames(2);  // down, then up: the click
    }
};

TEST(SuperButton, TheCooldownIsSharedByEveryButton) {
    Buttons w;
    SuperButton& a = w.Make("A", {-300, 0});
    SuperButton& b = w.Make("B", {300, 0});
    w.Frames(1);
    w.Tap(a);
    EXPECT_EQ(Buttons::Count(a).starts, 1);
    EXPECT_EQ(Buttons::Count(a).finishes, 0);
    // During A's animation neither B nor A itself takes a press.
    w.Tap(b);
    w.Tap(a);
    EXPECT_EQ(Buttons::Count(b).starts, 0);
    EXPECT_EQ(Buttons::Count(a).starts, 1);
    w.Seconds(0.2f);
    ASSERT_EQ(Buttons::Count(a).finishes, 1);
    // Still within 0.3 s of the finish.
    w.Seconds(0.1f);
    w.Tap(b);
    EXPECT_EQ(Buttons::Count(b).starts, 0);
    // B's next click comes at least 0.1 + 0.033 + 0.25 = 0.383 s after A's finish, so the wait is
    // over. It is only 17 frames, about 0.283 s, after B's ignored click, so an ignored press must
    // not start the 0.3 s again.
    w.Seconds(0.25f);
    w.Tap(b);
    EXPECT_EQ(Buttons::Count(b).starts, 1);
    w.Seconds(0.5f);
    EXPECT_EQ(Buttons::Count(b).finishes, 1);
    EXPECT_EQ(Buttons::Count(a).finishes, 1);
}

TEST(SuperButton, WithoutAnimationStartAndFinishRunInThePressThenEveryButtonWaits) {
    Buttons w;
    SuperButton& a = w.Make("A", {-300, 0});
    SuperButton& b = w.Make("B", {300, 0});
    a.animationType = SuperButton::AnimationTypes::None;
    w.Frames(1);
    a.OnClick();
    EXPECT_EQ(Buttons::Count(a).starts, 1);
    EXPECT_EQ(Buttons::Count(a).finishes, 1);
    // No frame has passed since A's press, so this shows that the wait applies to other buttons
    // even when there was no animation to lock them.
    b.OnClick();
    EXPECT_EQ(Buttons::Count(b).starts, 0);
    w.Seconds(0.35f);
    b.OnClick();
    EXPECT_EQ(Buttons::Count(b).starts, 1);
}

TEST(SuperButton, EachDisableStyleShowsTheNotInteractableState) {
    Buttons w;
    SuperButton& b = w.Make("B", {0, 0});
    GameObject& on = w.world.CreateGameObject("On", &b.transform());
    GameObject& off = w.world.CreateGameObject("Off", &b.transform());
    auto& dim = b.gameObject().AddComponent<engine::ui::CanvasGroup>();
    b.disableCanvasGroup = &dim;
    b.enableWhenInteractable = {&on};
    b.enableWhenNotInteractable = {&off};
    const struct {
        SuperButton::DisableTypes type;
        float alphaOff;
        bool swapped;
    } cases[] = {{SuperButton::DisableTypes::CanvasGroupAlpha, 0.5f, false},
                 {SuperButton::DisableTypes::HierarchySwap, 1, true},
                 {SuperButton::DisableTypes::None, 1, false}};
    for (const auto& c : cases) {
        // Each style changes only some of these, so all three are put back by hand; otherwise a
        // case would start from what the previous one left.
        dim.SetAlpha(1);
        on.SetActive(true);
        off.SetActive(true);
        b.disableType = c.type;
        b.SetInteractable(false);
        EXPECT_FLOAT_EQ(dim.alpha, c.alphaOff);
        EXPECT_EQ(on.activeSelf(), !c.swapped);
        // On in all three cases: the swap wants it on, and the other styles leave it as set above.
        EXPECT_TRUE(off.activeSelf());
        // Ignored presses, the back key's included.
        b.OnClick();
        // The Counter lives through the whole loop, so zero here also covers the presses of the
        // earlier cases.
        EXPECT_EQ(Buttons::Count(b).starts, 0);
        b.SetInteractable(true);
        EXPECT_FLOAT_EQ(dim.alpha, 1);
        EXPECT_TRUE(on.activeSelf());
        // Only the swap turns this object off again; the other styles never touch it.
        EXPECT_EQ(off.activeSelf(), !c.swapped);
    }
}

TEST(SuperButton, HidingMidPressRestoresTheRestingPoseAndDropsTheAction) {
    Buttons w;
    SuperButton& b = w.Make("B", {0, 0});
    // M rests at y 200 rather than 0, so a reset to zero would not pass for a return to the
    // resting position.
    SuperButton& m = w.Make("M", {0, 200});
    m.animationType = SuperButton::AnimationTypes::MoveUpDown;
    w.Frames(1);
    b.OnClick();
    w.Frames(2);
    EXPECT_GT(engine::ui::RectTransform::Of(b.gameObject())->localScale().x, 1.0f);
    b.gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(b.gameObject())->localScale().x, 1);
    // Lets any wait left by B's press run out, as M shares it and its press would otherwise be
    // ignored. The second also gives a finish that was not dropped time to show up in the counts
    // below.
    w.Seconds(1);
    m.OnClick();
    w.Frames(3);
    EXPECT_GT(engine::ui::RectTransform::Of(m.gameObject())->anchoredPosition().y, 200);
    m.gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(m.gameObject())->anchoredPosition().y, 200);
    w.Seconds(1);
    EXPECT_EQ(Buttons::Count(b).finishes, 0);
    EXPECT_EQ(Buttons::Count(m).finishes, 0);
    // Pressed while hidden (the back key): the start runs, never the finish.
    b.OnClick();
    w.Seconds(1);
    // One start from the press before hiding and one from the press while hidden.
    EXPECT_EQ(Buttons::Count(b).starts, 2);
    EXPECT_EQ(Buttons::Count(b).finishes, 0);
}

TEST(SuperButton, AtTimeScaleZeroOnlyAnUnscaledButtonFinishes) {
    for (auto method : {SuperButton::UpdateMethod::Normal, SuperButton::UpdateMethod::UnscaledTime}) {
        Buttons w;
        SuperButton& b = w.Make("B", {0, 0});
        b.updateMethod = method;
        b.lockOtherButtonsDuringAnim = false;
        w.Frames(1);
        w.world.time().SetTimeScale(0);
        b.OnClick();
        // 60 frames of real time but no game time: the Normal button's animation stands still,
        // while the unscaled one runs to its end.
        w.Seconds(1);
        EXPECT_EQ(Buttons::Count(b).finishes, method == SuperButton::UpdateMethod::Normal ? 0 : 1);
    }
}

}  // namespace

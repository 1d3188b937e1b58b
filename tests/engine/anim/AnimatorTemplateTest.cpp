// Animators and curve fields written in templates.
#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Carries one curve field and no behaviour, so the tests can check how template JSON fills an
// AnimationCurve through the component registry. The "type" in the JSON below must match the name
// given in HOPRUN_COMPONENT.
struct Hopper : ComponentT<Hopper> {
    HOPRUN_COMPONENT("AnimTestHopper")
    AnimationCurve hopCurve;
};

// Members initialise in declaration order: world must come first because both services are added
// to it. The constructor body then registers the component types, which has to happen before a
// test parses a template that names them.
struct TemplateWorld {
    World world;
    AnimatorSystem& system = world.AddService<AnimatorSystem>();
    Assets& assets = world.AddService<Assets>(world);
    TemplateWorld() {
        RegisterAnimComponents();
        ComponentRegistry::Register<Hopper>().Field("hopCurve", &Hopper::hopCurve);
    }
};

TEST(AnimatorTemplate, ControllerByPathAndCurveFields) {
    TemplateWorld w;
    auto tpl = w.assets.ParseTemplate(R"({"name": "Screen", "components": [
        {"type": "Animator", "controller": "Anim/Panel", "speed": 2, "updateMode": "UnscaledTime"},
        {"type": "AnimTestHopper", "hopCurve": {"keys": [[0, 0, 0, 4], [0.5, 1], [1, 0, -4, 0]]}}]})",
                                      "code/Screen");
    ASSERT_NE(tpl, nullptr);
    // Two instances of one template are made so that the controller pointers can be compared
    // between copies.
    GameObject* a = w.assets.Instantiate(*tpl);
    GameObject* b = w.assets.Instantiate(*tpl);
    ASSERT_TRUE(a && b);
    Animator* anim = a->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->controller(), nullptr);
    EXPECT_TRUE(anim->HasState("OffIdle"));
    EXPECT_FLOAT_EQ(anim->speed, 2);
    EXPECT_EQ(anim->updateMode, Animator::UpdateMode::UnscaledTime);
    // One state machine shared by every copy.
    EXPECT_EQ(b->GetComponent<Animator>()->controller(), anim->controller());

    const AnimationCurve& curve = a->GetComponent<Hopper>()->hopCurve;
    // The middle key [0.5, 1] gives no slopes. They count as zero, which is why the sum below has
    // no term for the segment's end slope.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
    // s = 0.5 in the first segment: h01(0.5) * 1 + h10(0.5) * dt * slope = 0.5 + 0.125 * 0.5 * 4.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.75f, 1e-5f);
}

TEST(AnimatorTemplate, BadValuesAreReportedWithTheirPath) {
    TemplateWorld w;
    std::vector<AssetError> errors;
    // Parsing fails as a whole and returns null, yet it does not stop at the first bad value: all
    // three mistakes, spread over two components, end up in errors.
    EXPECT_EQ(w.assets.ParseTemplate(R"({"components": [
        {"type": "Animator", "controller": "Anim/NoSuchMachine", "updateMode": "Sometimes"},
        {"type": "AnimTestHopper", "hopCurve": {"keys": [[0]]}}]})",
                                     "code/Bad", &errors),
              nullptr);
    std::vector<std::string> paths;
    for (const auto& e : errors) paths.push_back(e.jsonPath);
    // Errors come in document order. The malformed key [[0]], a time without a value, is reported
    // at the curve field and not at the key inside it.
    EXPECT_EQ(paths, (std::vector<std::string>{"/components/0/controller", "/components/0/updateMode",
                                               "/components/1/hopCurve"}));
}

TEST(AnimatorTemplate, AControllerThatFailsToLoadIsReportedOnce) {
    TemplateWorld w;
    // A null entry under this path plays the part of a controller that could not be loaded, so the
    // test needs no broken file.
    w.system.controllers().Add("Anim/Broken", nullptr);
    LogCapture capture;
    GameObject& go = w.world.CreateGameObject("Broken");
    // The object is inactive while the animator is added, so controllerPath is already set when
    // activation makes the animator look for its controller.
    go.SetActive(false);
    Animator& anim = go.AddComponent<Animator>();
    anim.controllerPath = "Anim/Broken";
    go.SetActive(true);
    EXPECT_EQ(anim.controller(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Anim/Broken"));

    // Paths from data never leave the asset folder.
    EXPECT_EQ(w.system.controllers().Get("../secrets"), nullptr);
    EXPECT_EQ(w.system.controllers().Get("/etc/passwd"), nullptr);
    EXPECT_EQ(w.system.controllers().Get("Anim/Panel"), w.system.controllers().Get("Anim//Panel"));
}

}  // namespace

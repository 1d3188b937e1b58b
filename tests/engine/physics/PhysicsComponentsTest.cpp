// Physics components and layer masks written in templates.
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "support/TestSupport.h"

using namespace physicstest;

namespace {

// A game component with layer mask fields, as the character has.
struct Prober : ComponentT<Prober> {
    // This is the name that templates put in "type", which differs from the struct's own name.
    HOPRUN_COMPONENT("PhysicsTestProber")
    LayerMask platformLayers;
    LayerMask obstacleLayer;
};

// The base class is built first, so the world and its physics service already exist when the
// assets service is added. The scene's own layers are handed to the registration, and the tests
// below expect mask names to resolve to the numbers set in TestLayers.
struct TemplateScene : PhysicsScene {
    Assets& assets;
    TemplateScene() : assets(world.AddService<Assets>(world, testsupport::AssetDir())) {
        RegisterPhysicsComponents(physics.layers());
        ComponentRegistry::Register<Prober>()
            .Field("platformLayers", &Prober::platformLayers)
            .Field("obstacleLayer", &Prober::obstacleLayer);
    }
};

}  // namespace

// Follows one template from JSON text through ParseTemplate and Instantiate to live components,
// then asks the physics world whether the shapes arrived. The children cover the other collider
// types.
TEST(PhysicsComponents, ACharacterTemplateBuildsItsBodyShapesAndMasks) {
    TemplateScene s;
    std::vector<AssetError> errors;
    auto tpl = s.assets.ParseTemplate(R"({
        "name": "Character", "tag": "Player", "layer": 1,
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": true,
             "velocity": [1, 0]},
            {"type": "CapsuleCollider2D", "size": [0.5, 1], "offset": [0, 0.5], "direction": "Vertical"},
            {"type": "PhysicsTestProber", "platformLayers": ["Platform"], "obstacleLayer": ["Obstacle", 4]}
        ],
        "children": [
            {"name": "Magnet", "components": [{"type": "CircleCollider2D", "radius": 2, "isTrigger": true}]},
            {"name": "Spike", "transform": {"position": [3, 0]},
             "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0.5, 1]]}]},
            {"name": "Foot", "components": [{"type": "BoxCollider2D", "size": [0.4, 0.1]}]}
        ]})",
                                      "code/Character", &errors);
    // The first parse error is put into the failure message, with a guard for the case where
    // parsing failed without reporting one.
    ASSERT_NE(tpl, nullptr) << (errors.empty() ? "" : errors[0].ToString());
    GameObject* go = s.assets.Instantiate(*tpl);
    ASSERT_NE(go, nullptr);

    auto* rb = go->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_TRUE(rb->freezeRotation);
    EXPECT_EQ(rb->velocity(), (Vec2{1, 0}));
    auto* capsule = go->GetComponent<CapsuleCollider2D>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->size, (Vec2{0.5f, 1}));
    EXPECT_EQ(capsule->offset, (Vec2{0, 0.5f}));
    // The capsule must find the body on its own object, although both were created from the
    // template.
    EXPECT_EQ(capsule->attachedRigidbody(), rb);
    auto* magnet = go->transform().Find("Magnet")->gameObject().GetComponent<CircleCollider2D>();
    EXPECT_TRUE(magnet->isTrigger);
    EXPECT_EQ(magnet->radius, 2.0f);
    const auto* prober = go->GetComponent<Prober>();
    EXPECT_EQ(prober->platformLayers, LayerMask::Layer(2));
    // Names and numbers may be mixed in one list, and a number there is a layer index: Obstacle
    // gives bit 6 and 4 gives bit 4, so the value is 64 + 16 = 80.
    EXPECT_EQ(prober->obstacleLayer, LayerMask::Layer(6) | LayerMask::Layer(4));

    // The shapes are in the simulation as written.
    const auto hit = s.physics.Raycast({3.5f, 5}, {0, -1}, 10);
    // No step has run since Instantiate, so the query itself must see the new shapes. The ray at x
    // = 3.5 clears the Magnet circle, which ends at x = 2.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->gameObject(), &go->transform().Find("Spike")->gameObject());
    // Spike sits at x = 3 and its apex is at (0.5, 1), so the ray meets the tip at (3.5, 1).
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-5f);
}

// Each faulty component must make the whole template fail to parse, with exactly one error whose
// path leads to the fault.
TEST(PhysicsComponents, BadMasksAndFieldsAreReportedWithTheirPlace) {
    TemplateScene s;
    struct Case {
        const char* components;
        // Matched as a part of the error text, so a case may give just the beginning of a message.
        const char* error;
    };
    // The path goes as deep as the fault: a bad list element ends in its index, while a value of
    // the wrong kind stops at the field. The known layers in the first message come in layer
    // order, with unnamed numbers left out.
    const Case cases[] = {
        {R"({"type": "PhysicsTestProber", "platformLayers": ["Platfrom"]})",
         "/components/0/platformLayers/0: no layer is named 'Platfrom' (layers: Default, Player, Platform, "
         "Enemy, "
         "Obstacle)"},
        {R"({"type": "PhysicsTestProber", "platformLayers": [40]})",
         "/components/0/platformLayers/0: layer 40 is "
         "outside 0..31"},
        {R"({"type": "PhysicsTestProber", "platformLayers": {"a": 1}})",
         "/components/0/platformLayers: expected a list of layer names"},
        {R"({"type": "PhysicsTestProber", "platformLayers": -3})",
         "/components/0/platformLayers: a layer mask's bits must be within 0..4294967295"},
        {R"({"type": "Rigidbody2D", "bodyType": "Floating"})",
         "/components/0/bodyType: unknown value 'Floating'"},
        {R"({"type": "CapsuleCollider2D", "direction": "Sideways"})",
         "/components/0/direction: unknown value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        std::vector<AssetError> errors;
        // Wraps the single component in a one-element list, which is why the expected paths start
        // with /components/0.
        const std::string text = std::string(R"({"components": [)") + c.components + "]}";
        EXPECT_EQ(s.assets.ParseTemplate(text, "code/Bad", &errors), nullptr);
        // Stops the test here if the list is empty, because the next line reads its first element.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].ToString().find(c.error), std::string::npos) << errors[0].ToString();
    }

    // Bits, a single name and the wildcard are accepted too.
    std::vector<AssetError> errors;
    auto tpl = s.assets.ParseTemplate(
        R"({"components": [{"type": "PhysicsTestProber", "platformLayers": 12, "obstacleLayer": "*"}]})",
        "code/Ok", &errors);
    ASSERT_NE(tpl, nullptr);
    const auto* prober = s.assets.Instantiate(*tpl)->GetComponent<Prober>();
    // A bare number is taken as the mask's bits, unlike a number inside a list: 12 is 4 + 8, so
    // layers 2 and 3, and layer 3 needs no name for this.
    EXPECT_EQ(prober->platformLayers, LayerMask(12u));
    EXPECT_EQ(prober->obstacleLayer, LayerMask::Everything());
}

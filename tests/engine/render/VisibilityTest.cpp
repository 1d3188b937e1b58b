// Visibility callbacks against the cameras, in headless runs: once per
// change, to every component on the renderer's object.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rendertest::RenderWorld;
using rendertest::TempAssets;

namespace {

struct VisibilityLog : ComponentT<VisibilityLog> {
    int visible = 0;
    int invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

class VisibilityTest : public ::testing::Test {
protected:
    TempAssets assets;
    RenderWorld scene{false, assets.root()};
    World& world() { return scene.world(); }
    void Frame() { world().Tick(1.0f / 60); }

    // A 1 x 1 unit quad with a log beside it.
    GameObject& Box(Vec3 at, const std::string& name = "Box") {
        GameObject& go = world().CreateGameObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<QuadRenderer>().size = {1, 1};
        go.AddComponent<VisibilityLog>();
        return go;
    }
};

// Camera at (0, 0), size 5: the view is x in [-8.89, 8.89], y in [-5, 5].
TEST_F(VisibilityTest, CrossingTheCameraEdgeRaisesEachCallbackOnce) {
    scene.AddCamera(0, 0, 5);
    GameObject& box = Box({20, 0, 0});
    auto& log = *box.GetComponent<VisibilityLog>();
    auto& renderer = *box.GetComponent<QuadRenderer>();

    Frame();
    EXPECT_FALSE(renderer.isVisible());
    EXPECT_EQ(log.visible + log.invisible, 0) << "starting out of view is not a change";

    // Walk in across the right edge and out through the left one, a little
    // each frame, so the edge is crossed between two frames.
    for (float x = 20; x >= -20; x -= 0.25f) {
        box.transform().SetPosition({x, 0, 0});
        Frame();
        const bool inView = x - 0.5f <= 16.0f / 9.0f * 5 && x + 0.5f >= -16.0f / 9.0f * 5;
        EXPECT_EQ(renderer.isVisible(), inView) << "x = " << x;
    }
    EXPECT_EQ(log.visible, 1);
    EXPECT_EQ(log.invisible, 1);
}

TEST_F(VisibilityTest, EveryComponentOnTheObjectIsTold) {
    scene.AddCamera(0, 0, 5);
    GameObject& box = Box({0, 0, 0});
    auto& second = box.AddComponent<VisibilityLog>();
    Frame();
    EXPECT_EQ(box.GetComponent<VisibilityLog>()->visible, 1);
    EXPECT_EQ(second.visible, 1);
}

TEST_F(VisibilityTest, AnyEnabledCameraCounts) {
    Camera& left = scene.AddCamera(0, 0, 5, "Left");
    Camera& right = scene.AddCamera(100, 0, 5, "Right");
    GameObject& box = Box({100, 0, 0});
    auto& log = *box.GetComponent<VisibilityLog>();
    Frame();
    EXPECT_EQ(log.visible, 1) << "seen by the right-hand camera";

    right.SetEnabled(false);
    Frame();
    EXPECT_EQ(log.invisible, 1) << "the only camera seeing it was switched off";

    box.transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(log.visible, 2);
    left.gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(log.invisible, 2) << "a camera on an inactive object sees nothing";
}

TEST_F(VisibilityTest, CullingMaskHidesLayers) {
    Camera& camera = scene.AddCamera(0, 0, 5);
    camera.cullingMask = ~(1u << 5);
    GameObject& box = Box({0, 0, 0});
    box.SetLayer(5);
    Frame();
    EXPECT_FALSE(box.GetComponent<QuadRenderer>()->isVisible());
    box.SetLayer(0);
    Frame();
    EXPECT_TRUE(box.GetComponent<QuadRenderer>()->isVisible());
}

TEST_F(VisibilityTest, SwitchedOffRendererBecomesInvisibleAndComesBack) {
    scene.AddCamera(0, 0, 5);
    GameObject& box = Box({0, 0, 0});
    auto& log = *box.GetComponent<VisibilityLog>();
    auto& renderer = *box.GetComponent<QuadRenderer>();
    Frame();
    ASSERT_EQ(log.visible, 1);

    renderer.SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(log.invisible, 1);
    EXPECT_FALSE(renderer.isVisible());
    renderer.SetEnabled(true);
    Frame();
    EXPECT_EQ(log.visible, 2);

    box.SetActive(false);
    Frame();
    EXPECT_EQ(log.invisible, 2) << "deactivating the object hides it too";
    box.SetActive(true);
    Frame();
    EXPECT_EQ(log.visible, 3);
}

TEST_F(VisibilityTest, WithoutCamerasNothingIsVisible) {
    GameObject& box = Box({0, 0, 0});
    Frame();
    EXPECT_FALSE(box.GetComponent<QuadRenderer>()->isVisible());
    EXPECT_EQ(box.GetComponent<VisibilityLog>()->visible, 0);
}

// A callback that destroys its own object and creates another renderer must
// not disturb the rest of the pass.
struct DestroyWhenSeen : ComponentT<DestroyWhenSeen> {
    void OnBecameVisible() override {
        world().Destroy(gameObject());
        GameObject& spawned = world().CreateGameObject("Spawned");
        spawned.AddComponent<QuadRenderer>();
        spawned.AddComponent<VisibilityLog>();
    }
};

TEST_F(VisibilityTest, CallbacksMayDestroyAndCreate) {
    scene.AddCamera(0, 0, 5);
    GameObject& doomed = world().CreateGameObject("Doomed");
    doomed.AddComponent<QuadRenderer>();
    doomed.AddComponent<DestroyWhenSeen>();
    GameObject& other = Box({1, 0, 0}, "Other");
    Frame();
    EXPECT_EQ(other.GetComponent<VisibilityLog>()->visible, 1);
    EXPECT_EQ(world().Find("Doomed"), nullptr);
    Frame();
    GameObject* spawned = world().Find("Spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetComponent<VisibilityLog>()->visible, 1) << "joins the pass in the next frame";
    EXPECT_EQ(scene.render().rendererCount(), 2u);
}

TEST_F(VisibilityTest, SpriteBoundsFollowThePivotAndTransform) {
    // 256 x 128 art px at 128 px per unit: 2 x 1 units, pivot at the
    // left-bottom corner (its viewBox starts at (0, -128)).
    assets.Write("Art/plank.svg", rendertest::SolidSvg(256, 128, "#fff", 0, 128));
    GameObject& go = world().CreateGameObject("Plank");
    go.transform().SetPosition({3, 4, 0});
    go.transform().SetLocalScale({2, 1, 1});
    auto& sprite = go.AddComponent<SpriteRenderer>();
    sprite.sprite.path = "Art/plank";
    const Rect b = sprite.bounds();
    EXPECT_FLOAT_EQ(b.x, 3);
    EXPECT_FLOAT_EQ(b.y, 4);
    EXPECT_FLOAT_EQ(b.width, 4);
    EXPECT_FLOAT_EQ(b.height, 1);

    sprite.flipX = true;  // mirrors about the pivot
    EXPECT_FLOAT_EQ(sprite.bounds().x, -1);
    go.transform().SetLocalRotation(90);
    const Rect r = sprite.bounds();
    EXPECT_NEAR(r.x, 2, 1e-5);
    EXPECT_NEAR(r.y, -0, 1e-5);
    EXPECT_NEAR(r.width, 1, 1e-5);
    EXPECT_NEAR(r.height, 4, 1e-5);
}

}  // namespace

// World <-> screen maths of the orthographic camera, headless (reference
// output 1280 x 720) and in a window of another size.
#include <gtest/gtest.h>

#include "RenderFixture.h"

using namespace engine;
using rendertest::RenderWorld;
using rendertest::TempAssets;

namespace {

struct ScreenCase {
    Vec3 world;
    Vec3 screen;
};

TEST(CameraTest, WorldToScreenOnTheReferenceOutput) {
    TempAssets assets;
    RenderWorld scene(false, assets.root(), 1280, 720);
    // Size 2.8125 on 720 px: 128 px per unit, view 10 x 5.625 units.
    Camera& camera = scene.AddCamera(10, 2, 2.8125f);
    EXPECT_FLOAT_EQ(camera.pixelsPerUnit(), 128);
    EXPECT_FLOAT_EQ(camera.aspect(), 16.0f / 9.0f);
    const Rect view = camera.viewRect();
    EXPECT_FLOAT_EQ(view.x, 5);
    EXPECT_FLOAT_EQ(view.y, 2 - 2.8125f);
    EXPECT_FLOAT_EQ(view.width, 10);

    const ScreenCase cases[] = {
        {{10, 2, 0}, {640, 360, 10}},             // centre; z is the distance from the camera (at z = -10)
        {{5, 2 - 2.8125f, 0}, {0, 0, 10}},        // bottom-left corner
        {{15, 2 + 2.8125f, 5}, {1280, 720, 15}},  // top-right corner
        {{11, 3, 0}, {768, 488, 10}},             // one unit right and up
        {{-5, 2, 0}, {-1280, 360, 10}},           // off screen to the left
    };
    for (const ScreenCase& c : cases) {
        const Vec3 s = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
        const Vec3 back = camera.ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_NEAR(back.z, c.world.z, 1e-4);
    }
    const Vec3 vp = camera.WorldToViewportPoint({12.5f, 2, 0});
    EXPECT_FLOAT_EQ(vp.x, 0.75f);
    EXPECT_FLOAT_EQ(vp.y, 0.5f);
}

TEST(CameraTest, ViewportRectangleAndCameraMovement) {
    TempAssets assets;
    RenderWorld scene(false, assets.root(), 1280, 720);
    Camera& camera = scene.AddCamera(0, 0, 5);
    camera.rect = {0.5f, 0, 0.5f, 1};  // right half of the output: 640 x 720
    EXPECT_EQ(camera.pixelWidth(), 640);
    EXPECT_FLOAT_EQ(camera.aspect(), 640.0f / 720.0f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 0}).x, 960, 1e-3);

    camera.transform().SetPosition({3, 1, -10});
    const Vec3 s = camera.WorldToScreenPoint({3, 6, 0});
    EXPECT_NEAR(s.x, 960, 1e-3);
    EXPECT_NEAR(s.y, 720, 1e-3);
}

TEST(CameraTest, WindowOutputSizeDrivesAspectAndScreenPoints) {
    TempAssets assets;
    RenderWorld scene(true, assets.root(), 400, 300);
    ASSERT_FALSE(scene.render().headless());
    EXPECT_EQ(scene.render().outputWidth(), 400);
    Camera& camera = scene.AddCamera(0, 0, 3);
    EXPECT_FLOAT_EQ(camera.aspect(), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(camera.pixelsPerUnit(), 50);
    const Vec3 s = camera.WorldToScreenPoint({2, -3, 0});
    EXPECT_NEAR(s.x, 300, 1e-3);
    EXPECT_NEAR(s.y, 0, 1e-3);
    // A mouse position (window points, y down) lands on the same screen point.
    const Vec2 p = scene.render().WindowToScreenPoint(300, 300);
    EXPECT_FLOAT_EQ(p.x, 300);
    EXPECT_FLOAT_EQ(p.y, 0);
}

TEST(CameraTest, MainCameraPrefersTheTagThenTheLowestDepth) {
    TempAssets assets;
    RenderWorld scene(false, assets.root(), 1280, 720);
    EXPECT_EQ(scene.render().mainCamera(), nullptr);
    Camera& a = scene.AddCamera(0, 0, 5, "A");
    Camera& b = scene.AddCamera(0, 0, 5, "B");
    a.depth = 2;
    b.depth = 1;
    EXPECT_EQ(scene.render().mainCamera(), &b);
    a.gameObject().SetTag("MainCamera");
    EXPECT_EQ(scene.render().mainCamera(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(scene.render().mainCamera(), &b);
}

}  // namespace

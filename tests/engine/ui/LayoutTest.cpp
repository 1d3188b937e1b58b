// Rect transforms and canvas scaling: where things land on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

namespace {

using namespace uitest;

void ExpectRect(const engine::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct WindowCase {
    Vec2 screen;
    float scale;  // expected screen pixels per canvas unit (Expand, 1280x720)
};

// A corner-pinned button, a stretched panel with margins, a centred box and
// a child pinned to its parent's corner, at three window shapes.
TEST(Layout, AnchorsAndScalingHoldAtThreeWindowSizes) {
    const WindowCase cases[] = {
        {{1280, 720}, 1.0f},   // the reference
        {{1920, 1080}, 1.5f},  // same shape, larger
        {{1024, 768}, 0.8f},   // 4:3: limited by the width, the canvas grows taller
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UiWorld w(c.screen);
        GameObject& canvas = w.Canvas();
        GameObject& corner = w.Rect(canvas, "Corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80});
        GameObject& panel = w.Rect(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
        GameObject& centre =
            w.Rect(canvas, "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {60, 40});
        GameObject& pin = w.Rect(corner, "Pin", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
        w.ui->UpdateLayout();

        const float s = c.scale, W = c.screen.x, H = c.screen.y;
        EXPECT_NEAR(canvas.GetComponent<engine::ui::Canvas>()->scaleFactor(), s, 1e-5f);
        ExpectRect(UiWorld::Bounds(corner), W - 20 * s - 200 * s, H - 20 * s - 80 * s, 200 * s, 80 * s);
        ExpectRect(UiWorld::Bounds(panel), 20 * s, 20 * s, W - 40 * s, H - 40 * s);
        ExpectRect(UiWorld::Bounds(centre), W / 2 + (100 - 30) * s, H / 2 + (50 - 20) * s, 60 * s, 40 * s);
        ExpectRect(UiWorld::Bounds(pin), W - 220 * s, H - 100 * s, 10 * s, 10 * s);
    }
}

TEST(Layout, ScalerModesDecideTheCanvasSize) {
    CanvasScaler scaler;
    const Vec2 wide{2560, 1080};  // 2x the reference width, 1.5x its height
    scaler.screenMatchMode = ScreenMatchMode::Expand;
    EXPECT_FLOAT_EQ(scaler.ScaleFactor(wide), 1.5f);
    scaler.screenMatchMode = ScreenMatchMode::Shrink;
    EXPECT_FLOAT_EQ(scaler.ScaleFactor(wide), 2.0f);
    scaler.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    scaler.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(scaler.ScaleFactor(wide), 2.0f);
    scaler.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(scaler.ScaleFactor(wide), 1.5f);
    scaler.matchWidthOrHeight = 0.5f;  // halfway in log space
    EXPECT_NEAR(scaler.ScaleFactor(wide), std::sqrt(3.0f), 1e-5f);
    EXPECT_FLOAT_EQ(scaler.ScaleFactor({0, 0}), 1.0f);  // a minimised window
}

TEST(Layout, LocalScaleAndRotationCarryToChildrenAndHits) {
    UiWorld w;
    GameObject& canvas = w.Canvas();
    GameObject& parent = w.Box(canvas, "Parent", {0, 0}, {100, 100});
    GameObject& child = w.Box(parent, "Child", {25, 0}, {20, 20});
    RectTransform::Of(parent)->SetLocalScale({2, 2, 1});
    w.ui->UpdateLayout();
    ExpectRect(UiWorld::Bounds(child), 640 + 50 - 20, 360 - 20, 40, 40);
    EXPECT_EQ(w.ui->RaycastTop({640 + 50 - 15, 360}), &child);

    // Rotated a quarter turn: the child now sits above the centre.
    RectTransform::Of(parent)->SetLocalScale({1, 1, 1});
    parent.transform().SetLocalRotation(90);
    w.ui->UpdateLayout();
    EXPECT_EQ(w.ui->RaycastTop({640, 360 + 25}), &child);
    EXPECT_EQ(w.ui->RaycastTop({640 + 25, 360}), &parent);
}

// Code that moves a UI object through its Transform (the HUD's milestone
// strip does) moves its anchored position too, and the move survives the
// next layout, even at another window size.
TEST(Layout, ALocalPositionWrittenDirectlyBecomesTheAnchoredPosition) {
    UiWorld w;
    GameObject& canvas = w.Canvas();
    GameObject& strip = w.Rect(canvas, "Strip", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 0}, {2000, 50});
    w.ui->UpdateLayout();
    const Vec3 rest = strip.transform().localPosition();
    strip.transform().SetLocalPosition({rest.x - 300, rest.y, 0});
    EXPECT_EQ(RectTransform::Of(strip)->anchoredPosition(), (Vec2{-200, 0}));
    w.ui->SetScreenSize(Vec2{1920, 1080});
    w.ui->UpdateLayout();
    EXPECT_EQ(RectTransform::Of(strip)->anchoredPosition(), (Vec2{-200, 0}));
    EXPECT_NEAR(UiWorld::Bounds(strip).x, -200 * 1.5f, 0.01f);
}

TEST(Layout, ListGroupStacksActiveChildrenAndFitsItsContent) {
    UiWorld w;
    GameObject& canvas = w.Canvas();
    GameObject& content = w.Rect(canvas, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    LayoutGroup& list = content.AddComponent<LayoutGroup>();
    list.spacing = 8;
    list.paddingTop = list.paddingBottom = 6;
    list.paddingLeft = 10;
    list.paddingRight = 30;
    list.fitContent = true;
    GameObject* rows[5];
    for (int i = 0; i < 5; ++i)
        rows[i] = &w.Rect(content, "Row" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                          {0, 0}, {0, 40});
    rows[2]->SetActive(false);  // hidden rows take no room
    w.ui->UpdateLayout();

    EXPECT_FLOAT_EQ(RectTransform::Of(content)->rect().height, 6 + 4 * 40 + 3 * 8 + 6);
    const float top = 720;
    const int shown[] = {0, 1, 3, 4};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ExpectRect(UiWorld::Bounds(*rows[shown[k]]), 10, top - 6 - k * 48 - 40, 1280 - 40, 40);
    }
}

}  // namespace

// Scroll views: the release velocity, its decay, and the edges.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace uitest;

// A 300x300 vertical list whose content is 3000 tall, resting at its top.
struct List {
    UiWorld w;
    GameObject& canvas = w.Canvas();
    GameObject& view = w.Box(canvas, "List", {0, 0}, {300, 300});
    GameObject& content = w.Rect(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3000});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    RectTransform& c = *RectTransform::Of(content);
    List() {
        view.AddComponent<RectMask>();
        scroll.content = &c;
        scroll.horizontal = false;
        w.Frames(1);
    }
    // Drags up by `step` units per frame for `frames` frames, then lets go.
    void Fling(float step, int frames, float dt) {
        const Vec2 start = UiWorld::Centre(view);
        w.input->Press(0, start);
        w.Frames(1, dt);
        for (int i = 1; i <= frames; ++i) {
            w.input->Move(0, start + Vec2{0, step * static_cast<float>(i)});
            w.Frames(1, dt);
        }
        w.input->Release(0);
        w.Frames(1, dt);
    }
};

TEST(ScrollRect, AFlingLeavesAReadableVelocityThatDecaysByTheDecelerationRate) {
    List l;
    const float dt = 1.0f / 60;
    l.Fling(10, 20, dt);  // 600 units per second upwards
    const float v0 = l.scroll.velocity().y;
    EXPECT_GT(v0, 400.0f);
    EXPECT_LT(v0, 700.0f);
    EXPECT_EQ(l.scroll.velocity().x, 0.0f);

    // One second of gliding keeps 13.5 % of the speed (decelerationRate).
    const float y0 = l.c.anchoredPosition().y;
    for (int i = 0; i < 100; ++i) l.scroll.Step(0.01f);
    const float v1 = l.scroll.velocity().y;
    EXPECT_NEAR(v1 / v0, 0.135f, 0.005f);
    // It kept moving the way it was flung, slower and slower.
    const float y1 = l.c.anchoredPosition().y;
    EXPECT_GT(y1, y0 + 0.2f * v0);
    for (int i = 0; i < 100; ++i) l.scroll.Step(0.01f);
    EXPECT_LT(l.c.anchoredPosition().y - y1, y1 - y0);

    // And it stops below one unit per second.
    for (int i = 0; i < 2000 && l.scroll.velocity().y != 0; ++i) l.scroll.Step(0.01f);
    EXPECT_EQ(l.scroll.velocity().y, 0.0f);
}

TEST(ScrollRect, ATouchOnAGlidingListCatchesIt) {
    List l;
    l.Fling(10, 10, 1.0f / 60);
    ASSERT_GT(l.scroll.velocity().y, 100.0f);
    l.w.input->Press(0, UiWorld::Centre(l.view));
    l.w.Frames(1);
    EXPECT_EQ(l.scroll.velocity().y, 0.0f);
    l.w.input->Release(0);
    l.w.Frames(1);
}

TEST(ScrollRect, ElasticContentPulledPastItsEdgeSpringsBack) {
    List l;
    l.Fling(-15, 10, 1.0f / 60);  // pull the top edge down into the view
    const float pulled = l.c.anchoredPosition().y;
    EXPECT_LT(pulled, -5.0f);
    EXPECT_GT(pulled, -150.0f);  // resisted: the finger went 150
    for (int i = 0; i < 60; ++i) l.scroll.Step(1.0f / 60);
    EXPECT_NEAR(l.c.anchoredPosition().y, 0.0f, 0.5f);
    EXPECT_EQ(l.scroll.velocity().y, 0.0f);
}

TEST(ScrollRect, ClampedContentStopsAtItsEdges) {
    List l;
    l.scroll.movementType = MovementType::Clamped;
    l.Fling(-15, 10, 1.0f / 60);
    EXPECT_FLOAT_EQ(l.c.anchoredPosition().y, 0.0f);
    l.scroll.SetVelocity({0, 100000});
    for (int i = 0; i < 300; ++i) l.scroll.Step(1.0f / 60);
    EXPECT_NEAR(l.c.anchoredPosition().y, 3000 - 300, 0.01f);  // bottom edge at the view's bottom
    EXPECT_NEAR(l.scroll.normalizedPosition().y, 0.0f, 1e-4f);
    l.scroll.SetNormalizedPosition({0, 1});
    EXPECT_NEAR(l.c.anchoredPosition().y, 0.0f, 0.01f);
}

}  // namespace

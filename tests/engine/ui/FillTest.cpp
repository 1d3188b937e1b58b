// The shown part of filled images (gauges).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/UiDrawList.h"

namespace {

using namespace uitest;

float Area(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

struct RadialCase {
    float amount;
    int origin;
    bool clockwise;
    std::vector<Vec2> expected;
};

TEST(FillGeometry, RadialSweepsFromItsOriginAroundTheCentre) {
    const RadialCase cases[] = {
        // A quarter from the top, clockwise: centre, top middle, top-right corner, right middle.
        {0.25f, FillOrigin::RadialTop, true, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        // The same anticlockwise goes to the left.
        {0.25f, FillOrigin::RadialTop, false, {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}}},
        // An eighth from the bottom, clockwise, ends in the bottom-left corner.
        {0.125f, FillOrigin::RadialBottom, true, {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}}},
        // Half from the right, anticlockwise: the top half.
        {0.5f, FillOrigin::RadialRight, false, {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}, {0, 0.5f}}},
    };
    for (const RadialCase& c : cases) {
        SCOPED_TRACE(c.amount);
        const std::vector<Vec2> got =
            FillGeometry::Polygon(FillMethod::Radial360, c.origin, c.amount, c.clockwise);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-5f);
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-5f);
        }
    }
    EXPECT_TRUE(FillGeometry::Polygon(FillMethod::Radial360, 0, 0, true).empty());
    EXPECT_NEAR(Area(FillGeometry::Polygon(FillMethod::Radial360, 2, 1, true)), 1.0f, 1e-5f);
    EXPECT_NEAR(Area(FillGeometry::Polygon(FillMethod::Radial360, 2, 7, true)), 1.0f, 1e-5f);  // clamped
}

TEST(FillGeometry, StripsGrowFromTheirEdge) {
    const auto left = FillGeometry::Polygon(FillMethod::Horizontal, FillOrigin::Left, 0.3f, true);
    EXPECT_EQ(left, (std::vector<Vec2>{{0, 0}, {0.3f, 0}, {0.3f, 1}, {0, 1}}));
    const auto top = FillGeometry::Polygon(FillMethod::Vertical, FillOrigin::Top, 0.25f, true);
    EXPECT_EQ(top, (std::vector<Vec2>{{0, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}}));
}

// The gauge's draw command covers the shown part of the image's rectangle
// on screen; the fill amount can be driven by animation tracks.
TEST(FillGeometry, AFilledImageDrawsItsShownPartOnScreen) {
    UiWorld w;
    GameObject& canvas = w.Canvas();
    Image& gauge = *w.Box(canvas, "Gauge", {0, 0}, {100, 100}).GetComponent<Image>();
    gauge.type = ImageType::Filled;
    gauge.fillMethod = FillMethod::Horizontal;
    ASSERT_TRUE(gauge.SetAnimatedFloat("fillAmount", 0.5f));
    UiDrawList list;
    w.ui->BuildDrawList(list);
    ASSERT_EQ(list.size(), 1u);
    const UiDrawCommand& c = list.commands()[0];
    const UiVertex* v = list.vertices().data() + c.firstVertex;
    EXPECT_EQ(v[0].position, (Vec2{590, 310}));
    EXPECT_EQ(v[2].position, (Vec2{640, 410}));
    gauge.SetFillAmount(0);
    w.ui->BuildDrawList(list);
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace

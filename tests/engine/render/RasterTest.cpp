// The software rasteriser's drawing rules on tiny frames: blends and tints,
// runs and clips, which pixels a shape covers, stretched copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/soft/Raster.h"

using namespace engine::soft;

namespace {

// Channels run from 0 to 255 and are kept as ints. Alpha is left out because the frames drawn on
// here start opaque.
struct Rgb {
    int r, g, b;
};

// Packs a colour as 0xAARRGGBB with each channel scaled by alpha. Adding 127 before the division
// rounds to nearest: 255 at alpha 128 gives (32640 + 127) / 255 = 128. At alpha 0 the whole value
// is 0.
std::uint32_t Straight(int r, int g, int b, int a) {
    // To the premultiplied layout images keep.
    auto pm = [a](int c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    return (static_cast<std::uint32_t>(a) << 24) | (pm(r) << 16) | (pm(g) << 8) | pm(b);
}

std::uint32_t Pixel(Rgb c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) |
           static_cast<std::uint32_t>(c.b);
}

Rgb ColourOf(std::uint32_t p) {
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// A small picture to draw on, with no padding between rows, so the row step handed to the
// rasteriser equals the width. The Target points into `pixels`, so it is valid only while the
// Frame lives. At does not check its coordinates.
struct Frame {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Frame(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Pixel(fill)) {}
    Target target() { return {pixels.data(), width, width, height}; }
    PixelRect all() const { return {0, 0, width, height}; }
    Rgb At(int x, int y) const { return ColourOf(pixels[static_cast<size_t>(y) * width + x]); }
};

// One level of slack per channel, since the drawing paths may round a blend differently.
void ExpectNear(Rgb actual, Rgb expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1) << what;
    EXPECT_NEAR(actual.g, expected.g, 1) << what;
    EXPECT_NEAR(actual.b, expected.b, 1) << what;
}

TEST(RasterTest, BlendsAndTintsFollowTheStraightAlphaRules) {
    struct Case {
        const char* what;
        Rgb dst;
        int r, g, b, a;  // the picture's pixel, straight alpha
        Tint tint;
        Blend blend;
        Rgb expected;
    };
    // Expected values follow from the alpha shares. Half red over blue: 255 x 128/255 = 128 red,
    // and 255 x 127/255 = 127 blue remains. Two alphas of 128 multiply to 128 x 128 / 255 = 64.
    // Add keeps all of the destination: 100 + 100 x 128/255 = 150. An empty tint `{}` stands for
    // no change.
    const Case cases[] = {
        {"half red over blue", {0, 0, 255}, 255, 0, 0, 128, {}, Blend::Alpha, {128, 0, 127}},
        {"opaque replaces", {9, 9, 9}, 10, 20, 30, 255, {}, Blend::Alpha, {10, 20, 30}},
        {"transparent leaves alone", {9, 9, 9}, 200, 200, 200, 0, {}, Blend::Alpha, {9, 9, 9}},
        {"white tint fades", {0, 0, 255}, 255, 0, 0, 255, {255, 255, 255, 128}, Blend::Alpha, {128, 0, 127}},
        {"grey tint darkens", {9, 9, 9}, 200, 100, 50, 255, {128, 128, 128, 255}, Blend::Alpha, {100, 50, 25}},
        {"colour tint multiplies", {9, 9, 9}, 200, 100, 50, 255, {255, 0, 0, 255}, Blend::Alpha, {200, 0, 0}},
        {"colour tint with alpha", {0, 0, 0}, 255, 255, 255, 255, {0, 255, 0, 128}, Blend::Alpha, {0, 128, 0}},
        {"tint alpha times picture alpha", {0, 0, 0}, 255, 255, 255, 128, {255, 255, 255, 128}, Blend::Alpha,
         {64, 64, 64}},
        {"add scales by alpha", {100, 10, 10}, 100, 100, 100, 255, {255, 255, 255, 128}, Blend::Add,
         {150, 60, 60}},
        {"add saturates", {200, 200, 200}, 255, 255, 255, 255, {}, Blend::Add, {255, 255, 255}},
        {"add of nothing", {200, 10, 10}, 255, 255, 255, 0, {}, Blend::Add, {200, 10, 10}},
        {"copy ignores what was there", {9, 9, 9}, 200, 100, 50, 255, {}, Blend::Copy, {200, 100, 50}},
        {"tinted copy", {9, 9, 9}, 200, 200, 200, 255, {128, 255, 255, 255}, Blend::Copy, {100, 200, 200}},
    };
    for (const Case& c : cases) {
        // With a single texel, stretching and rotating have no neighbours of another colour to mix
        // in, so the three paths can share one expected value.
        const SoftImage image(1, 1, {Straight(c.r, c.g, c.b, c.a)});
        // Three separate frames, because each draw blends with what is already there.
        Frame unscaled(1, 1, c.dst), stretched(2, 2, c.dst), rotated(4, 4, c.dst);
        Copy(unscaled.target(), unscaled.all(), image, {0, 0, 1, 1}, 0, 0, c.tint, c.blend);
        ExpectNear(unscaled.At(0, 0), c.expected, c.what);
        // Every way of drawing a picture blends the same.
        CopyScaled(stretched.target(), stretched.all(), image, {0, 0, 1, 1}, {0, 0, 2, 2}, c.tint, c.blend);
        ExpectNear(stretched.At(1, 1), c.expected, c.what);
        // Corners go round the shape as x, y, u, v, with u and v running from 0 to 1 across the
        // picture. The square fills the 4 x 4 frame, so pixel (2, 2) is well inside it.
        const Vertex q[4] = {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}};
        Parallelogram(rotated.target(), rotated.all(), &image, q, c.tint, c.blend);
        ExpectNear(rotated.At(2, 2), c.expected, c.what);
    }
    // Plain colour: a fill and a shape without a picture use the tint's colour.
    Frame fill(2, 2, {0, 0, 255});
    // The rectangle's right and bottom limits are exclusive: it covers column 0 on both rows and
    // leaves column 1 blue.
    FillRect(fill.target(), fill.all(), {0, 0, 1, 2}, {255, 0, 0, 128}, Blend::Alpha);
    ExpectNear(fill.At(0, 1), {128, 0, 127}, "translucent fill");
    ExpectNear(fill.At(1, 1), {0, 0, 255}, "beside the fill");
    // Pixel (1, 0) has its centre at (1.5, 0.5), clear of all three edges. The texture coordinates
    // are unused without a picture.
    const Vertex tri[3] = {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 2, 0, 0}};
    Triangle(fill.target(), fill.all(), nullptr, tri, {0, 255, 0, 255}, Blend::Alpha);
    ExpectNear(fill.At(1, 0), {0, 255, 0}, "a plain triangle");
}

TEST(RasterTest, ACopyDrawsOnlyTheSourceRectangleInsideTheClip) {
    // One row: opaque red, nothing, half green, opaque blue.
    const SoftImage image(4, 1,
                          {Straight(255, 0, 0, 255), 0, Straight(0, 255, 0, 128), Straight(0, 0, 255, 255)});
    // Each row is kept as runs of visible pixels, split where opaqueness changes. Green and blue
    // touch here, but one is translucent and the other opaque, so the row has three runs: red,
    // green, blue.
    EXPECT_FALSE(image.opaque());
    ASSERT_EQ(image.runsEnd(0) - image.runsBegin(0), 3);  // the transparent pixel has no run
    EXPECT_TRUE(image.runsBegin(0)[0].opaque);
    EXPECT_FALSE(image.runsBegin(0)[1].opaque);

    const Rgb grey{100, 100, 100};
    Frame f(8, 3, grey);
    // Source pixels 1..3, placed at x = 3 on row 1; the clip cuts the last one.
    Copy(f.target(), {0, 0, 5, 3}, image, {1, 0, 4, 1}, 3, 1, Tint{}, Blend::Alpha);
    ExpectNear(f.At(3, 1), grey, "transparent source pixel");
    // Green is 255 x 128/255 + 100 x 127/255 = 178; red and blue keep only the grey's share, 50.
    ExpectNear(f.At(4, 1), {50, 178, 50}, "half green over grey");
    ExpectNear(f.At(5, 1), grey, "clipped away");
    ExpectNear(f.At(2, 1), grey, "left of the source rectangle");
    for (int y : {0, 2})
        for (int x = 0; x < 8; ++x) ExpectNear(f.At(x, y), grey, "another row");
    // Drawn off the frame's edges: nothing written outside it, nothing crashes.
    Copy(f.target(), f.all(), image, {0, 0, 4, 1}, -2, 2, Tint{}, Blend::Alpha);
    // This row lies wholly above the frame and also runs past its right edge, so it must leave no
    // trace.
    Copy(f.target(), f.all(), image, {0, 0, 4, 1}, 6, -1, Tint{}, Blend::Alpha);
    // Placed at x = -2, the four source pixels land on -2 to 1, so the blue one is at x = 1.
    ExpectNear(f.At(1, 2), {0, 0, 255}, "the last pixel of a copy hanging off the left");
}

// Shapes that share edges (a fan's triangles, a picture's pieces) cover each
// pixel once: no gaps, no double-blended seams.
TEST(RasterTest, ShapesSharingEdgesCoverEachPixelExactlyOnce) {
    Frame f(64, 64, {0, 0, 0});
    // Adding a tint of 1 raises a channel by one for each draw, so a pixel's red value counts how
    // often it was covered.
    const Tint one{1, 1, 1, 255};
    // A fan of eight triangles around (31.3, 30.7), radius 25.
    const double cx = 31.3, cy = 30.7;
    double area = 0;
    for (int i = 0; i < 8; ++i) {
        // The extra 0.1 radian turns the fan so that no spoke lies along an axis or a 45 degree
        // diagonal.
        const double a0 = i * M_PI / 4 + 0.1, a1 = (i + 1) * M_PI / 4 + 0.1;
        const Vertex t[3] = {{static_cast<float>(cx), static_cast<float>(cy), 0, 0},
                             {static_cast<float>(cx + 25 * std::cos(a0)), static_cast<float>(cy + 25 * std::sin(a0)), 0, 0},
                             {static_cast<float>(cx + 25 * std::cos(a1)), static_cast<float>(cy + 25 * std::sin(a1)), 0, 0}};
        Triangle(f.target(), f.all(), nullptr, t, one, Blend::Add);
        // Area of one triangle from two sides of 25 and the angle between them: 0.5 x 625 x sin
        // 45° = 221, or about 1768 for all eight.
        area += 0.5 * 25 * 25 * std::sin(M_PI / 4);
    }
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int n = f.At(x, y).r;
            // Double cover is caught pixel by pixel. A gap can only show in the total, as a pixel
            // outside the fan is rightly 0 too.
            ASSERT_LE(n, 1) << "pixel " << x << "," << y << " drawn twice";
            covered += n;
        }
    // The slack is half the rim's length, 2 x pi x 25 x 0.5, or about 79 pixels.
    EXPECT_NEAR(covered, area, 2 * M_PI * 25 * 0.5);  // within half a pixel of the edge

    // Edges through pixel centres: a square cut along its diagonal, and two
    // rectangles meeting at x = 20.5.
    Frame e(32, 32, {0, 0, 0});
    // The shared diagonal runs exactly through the centres (2.5, 2.5), (3.5, 3.5) and so on. Each
    // must go to one triangle alone, whichever it is.
    const Vertex lower[3] = {{2, 2, 0, 0}, {12, 12, 0, 0}, {2, 12, 0, 0}};
    const Vertex upper[3] = {{2, 2, 0, 0}, {12, 2, 0, 0}, {12, 12, 0, 0}};
    Triangle(e.target(), e.all(), nullptr, lower, one, Blend::Add);
    Triangle(e.target(), e.all(), nullptr, upper, one, Blend::Add);
    // The third corner is left at zero on purpose: a parallelogram is fixed by corners 0, 1 and 3,
    // and the expected pixels hold only if the fourth is not read.
    const Vertex left[4] = {{14.5f, 3.5f, 0, 0}, {20.5f, 3.5f, 0, 0}, {}, {14.5f, 9.5f, 0, 0}};
    const Vertex right[4] = {{20.5f, 3.5f, 0, 0}, {26.5f, 3.5f, 0, 0}, {}, {20.5f, 9.5f, 0, 0}};
    Parallelogram(e.target(), e.all(), nullptr, left, one, Blend::Add);
    Parallelogram(e.target(), e.all(), nullptr, right, one, Blend::Add);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inSquare = x >= 2 && x < 12 && y >= 2 && y < 12;
            // Centres on a left or top edge are in, on a right or bottom
            // edge out: 14.5 .. 25.5 across (20.5 once), 3.5 .. 8.5 down.
            const bool inStrip = x >= 14 && x < 26 && y >= 3 && y < 9;
            // Unlike the fan, this cover is known exactly, so a missing pixel fails as surely as a
            // doubled one.
            ASSERT_EQ(e.At(x, y).r, inSquare || inStrip ? 1 : 0) << "pixel " << x << "," << y;
        }

    // Two rotated pieces side by side (a repeated picture): their seam too.
    Frame g(64, 64, {0, 0, 0});
    const float c = std::cos(0.4f), s = std::sin(0.4f);
    // Draws a 20 x 20 square turned by 0.4 radian. `along` moves its first corner in the direction
    // (c, s) of its top edge, so pieces at 0 and 20 share one side.
    auto piece = [&](float along) {
        const float x0 = 10 + along * c, y0 = 10 + along * s;
        // The sides (20c, 20s) and (-20s, 20c) are at right angles and both 20 long.
        const Vertex q[4] = {{x0, y0, 0, 0}, {x0 + 20 * c, y0 + 20 * s, 0, 0}, {0, 0, 0, 0}, {x0 - 20 * s, y0 + 20 * c, 0, 0}};
        Parallelogram(g.target(), g.all(), nullptr, q, one, Blend::Add);
    };
    piece(0);
    piece(20);
    int both = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_LE(g.At(x, y).r, 1) << "pixel " << x << "," << y << " drawn twice";
            both += g.At(x, y).r;
        }
    // Two squares make a 40 x 20 strip of 800 pixels; half its outline of 120 gives a slack of 60.
    EXPECT_NEAR(both, 40 * 20, 2 * (40 + 20) * 0.5);
}

TEST(RasterTest, AStretchedCopyBlendsBetweenTexelsAndKeepsItsEnds) {
    // Mixing equal texels must give the same colour back, so any drift beyond one level, or
    // darkening at the border, comes from the filter itself.
    const SoftImage flat(2, 2, std::vector<std::uint32_t>(4, Straight(10, 200, 30, 255)));
    Frame f(10, 10, {0, 0, 0});
    CopyScaled(f.target(), f.all(), flat, {0, 0, 2, 2}, {0, 0, 10, 10}, Tint{}, Blend::Alpha);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ExpectNear(f.At(x, y), {10, 200, 30}, "a flat picture stays flat");

    // Two texels over eight pixels. The outermost pixels must show the pure end colours, with
    // neither the other texel nor anything from beyond the picture mixed in.
    const SoftImage ramp(2, 1, {Straight(255, 0, 0, 255), Straight(0, 0, 255, 255)});
    Frame r(8, 1, {0, 0, 0});
    CopyScaled(r.target(), r.all(), ramp, {0, 0, 2, 1}, {0, 0, 8, 1}, Tint{}, Blend::Alpha);
    ExpectNear(r.At(0, 0), {255, 0, 0}, "left end");
    ExpectNear(r.At(7, 0), {0, 0, 255}, "right end");
    // Only the order is checked: equal neighbours pass, a step back towards red does not.
    for (int x = 1; x < 8; ++x) EXPECT_LE(r.At(x, 0).r, r.At(x - 1, 0).r) << "red falls steadily";
}

}  // namespace

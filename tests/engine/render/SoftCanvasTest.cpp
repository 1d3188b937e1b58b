// The rasteriser's canvas: drawing in bands on several threads gives the
// very picture one thread draws. Also built under the thread sanitizer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/soft/SoftCanvas.h"

using namespace engine::soft;

namespace {

// Draws a fixed jumble of shapes and returns the pixels. The generator is seeded alike on every
// call, so two calls with the same frame count issue the same drawing and can differ only through
// `threads`.
std::vector<std::uint32_t> DrawMess(int threads, int frames) {
    constexpr int W = 203, H = 157;
    std::vector<std::uint32_t> pixels(W * H, 0xFF204060u);
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<std::uint32_t> texels(17 * 13);
    for (std::uint32_t& t : texels) {
        const auto a = static_cast<std::uint32_t>(pick(0, 3) * 85);
        // Alpha is 0, 85, 170 or 255, which mixes empty, translucent and opaque texels. Colours
        // are scaled by it, so no channel exceeds alpha, as premultiplied pixels require.
        t = (a << 24) | ((a * pick(0, 255) / 255) << 16) | ((a * pick(0, 255) / 255) << 8) | (a * pick(0, 255) / 255);
    }
    auto image = std::make_shared<SoftImage>(17, 13, texels);
    SoftCanvas canvas(threads);
    // The pixels are not cleared between frames, so a difference in an early frame can carry into
    // the later ones. The canvas is reused as well.
    for (int frame = 0; frame < frames; ++frame) {
        canvas.Begin({pixels.data(), W, W, H});
        for (int i = 0; i < 60; ++i) {
            const Tint tint{static_cast<std::uint8_t>(pick(0, 255)), 255, static_cast<std::uint8_t>(pick(0, 255)),
                            static_cast<std::uint8_t>(pick(0, 255))};
            const Blend blend = i % 7 == 0 ? Blend::Add : Blend::Alpha;
            const int x = pick(-20, W), y = pick(-20, H);
            // A clip stays for three shapes, i % 5 being 0, 1 and 2, and is lifted for the next
            // two.
            if (i % 5 == 0) canvas.SetClip(PixelRect{pick(0, 50), pick(0, 50), pick(60, W), pick(60, H)});
            if (i % 5 == 3) canvas.SetClip(std::nullopt);
            switch (i % 4) {
                case 0:
                    canvas.Fill({x, y, x + pick(1, 60), y + pick(1, 60)}, tint, blend);
                    break;
                case 1:
                    canvas.Copy(image, {0, 0, 17, 13}, {x, y, x + 17, y + 13}, tint, blend);
                    break;
                case 2:
                    // A 13 x 11 part of the picture, stretched or shrunk to a random size.
                    canvas.Copy(image, {2, 1, 15, 12}, {x, y, x + pick(5, 80), y + pick(5, 80)}, tint, blend);
                    break;
                default: {
                    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                    const Vertex q[4] = {{fx, fy, 0, 0}, {fx + 30, fy + 11, 1, 0}, {fx + 19, fy + 41, 1, 1},
                                         {fx - 11, fy + 30, 0, 1}};
                    canvas.Quad(image, q, tint, blend);
                    const Vertex t[3] = {{fx, fy, 0, 0}, {fx - 25, fy + 5, 1, 0}, {fx - 5, fy + 33, 0, 1}};
                    // Of the shapes reaching this case, every other one is drawn without a
                    // picture: i = 3 plain, i = 7 textured.
                    canvas.Triangle(i % 8 == 3 ? nullptr : image, t, tint, blend);
                }
            }
        }
        // Must come before the pixels are returned or the next frame begins, so that no band is
        // still being drawn.
        canvas.Flush();
    }
    return pixels;
}

TEST(SoftCanvasTest, BandsOnSeveralThreadsDrawWhatOneThreadDraws) {
    // No extra threads: the reference picture.
    const std::vector<std::uint32_t> alone = DrawMess(0, 3);
    EXPECT_EQ(DrawMess(3, 3), alone);
    EXPECT_EQ(DrawMess(7, 3), alone);
}

TEST(SoftCanvasTest, WorkersRunEveryPieceOnceEachTime) {
    BandWorkers workers(4);
    // 37 pieces do not divide evenly among 4 workers, and the many short rounds give a lost or
    // repeated piece a chance to show.
    std::vector<std::atomic<int>> runs(37);
    for (int round = 0; round < 200; ++round)
        workers.Run(static_cast<int>(runs.size()), [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
    for (const std::atomic<int>& r : runs) EXPECT_EQ(r.load(), 200);
}

}  // namespace

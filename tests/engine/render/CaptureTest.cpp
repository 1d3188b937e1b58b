// Screen capture to PNG: scaled by pixel repetition, opaque, refused clearly
// where there is nothing to capture.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rendertest::RenderWorld;
using rendertest::TempAssets;

namespace {

// Decodes a PNG into RGBA32, whose bytes lie in memory as red, green, blue, alpha on either byte
// order, so At can read them by index. The surface stays null when the file can't be loaded or
// converted. The object owns the surface, so it must not be copied: both copies would free it.
struct Loaded {
    SDL_Surface* surface = nullptr;
    explicit Loaded(const std::filesystem::path& file) {
        if (SDL_Surface* raw = IMG_Load(file.string().c_str())) {
            surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Loaded() { SDL_FreeSurface(surface); }
    // Needs a non-null surface and a position inside it, counted from the top left; neither is
    // checked here.
    rendertest::Rgba At(int x, int y) const {
        // Rows are stepped by pitch, in bytes, since a surface row may be longer than its width
        // times 4.
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST(CaptureTest, WritesTheFrameScaledByWholePixels) {
    TempAssets assets;
    assets.Write("Art/dot.svg", rendertest::SolidSvg(1, 1, "#ff0000", 0, 1));
    RenderWorld scene(true, assets.root(), 40, 30);
    // The view is 2 x 15 = 30 units high on 30 rows, which gives the one pixel per unit.
    Camera& camera = scene.AddCamera(0, 0, 15);  // one unit per pixel
    camera.backgroundColor = Color{0, 0, 1, 1};
    // A one-pixel sprite whose bottom-left corner is the screen's centre:
    // it covers pixel (20, 14) in SDL's top-left coordinates.
    GameObject& go = scene.world().CreateGameObject("Dot");
    go.AddComponent<SpriteRenderer>().sprite = Sprite{"Art/dot", {}, {}, 1};
    scene.world().Tick(1.0f / 60);

    // Nothing here makes the shots folder, so the capture has to create it.
    const std::filesystem::path file = assets.root() / "shots" / "Screenshot_x3.png";
    ASSERT_TRUE(scene.render().CaptureToPng(file, 3));
    Loaded png(file);
    ASSERT_NE(png.surface, nullptr);
    EXPECT_EQ(png.surface->w, 120);
    EXPECT_EQ(png.surface->h, 90);
    // At scale 3, pixel (20, 14) becomes columns 60 to 62 and rows 42 to 44.
    for (int y = 42; y < 45; ++y) {
        for (int x = 60; x < 63; ++x) {
            const auto p = png.At(x, y);
            EXPECT_EQ(p.r, 255) << x << "," << y;
            EXPECT_EQ(p.b, 0) << x << "," << y;
            EXPECT_EQ(p.a, 255);
        }
    }
    EXPECT_EQ(png.At(59, 43).b, 255) << "the neighbour pixel's copies stay background";
    EXPECT_EQ(png.At(63, 43).b, 255);
    EXPECT_EQ(png.At(61, 41).b, 255);
    EXPECT_EQ(png.At(0, 0).a, 255) << "saved opaque";
}

TEST(CaptureTest, ScaleOutsideTheRangeIsClampedAndLogged) {
    TempAssets assets;
    RenderWorld scene(true, assets.root(), 16, 9);
    scene.AddCamera(0, 0, 5);
    LogCapture log;
    const std::filesystem::path file = assets.root() / "big.png";
    // 50 is clamped to 8, so the 16 pixel width becomes 128; below, 0 is clamped to 1 and the
    // width stays 16.
    ASSERT_TRUE(scene.render().CaptureToPng(file, 50));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside 1..8"));
    Loaded png(file);
    ASSERT_NE(png.surface, nullptr);
    EXPECT_EQ(png.surface->w, 16 * 8);
    // Overwrites the first picture, which is already decoded in memory.
    ASSERT_TRUE(scene.render().CaptureToPng(file, 0));
    Loaded small(file);
    EXPECT_EQ(small.surface->w, 16);
}

TEST(CaptureTest, FailuresAreReportedNotCrashes) {
    TempAssets assets;
    LogCapture log;
    RenderWorld headless(false, assets.root());
    EXPECT_FALSE(headless.render().CaptureToPng(assets.root() / "none.png", 1));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "needs a window"));
    EXPECT_FALSE(std::filesystem::exists(assets.root() / "none.png"));

    // This one has a window, so the refusals below come from the path alone.
    RenderWorld scene(true, assets.root(), 16, 9);
    // A folder cannot be made under a regular file.
    assets.Write("file", "x");
    EXPECT_FALSE(scene.render().CaptureToPng(assets.root() / "file" / "shot.png", 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create the folder"));
    // An empty path is refused as well.
    EXPECT_FALSE(scene.render().CaptureToPng({}, 1));
}

}  // namespace

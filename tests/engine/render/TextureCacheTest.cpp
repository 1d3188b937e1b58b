// The art pipeline in a window: pictures rasterised at the size they are
// drawn, once, kept while used; PNG art; art that cannot be rasterised.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>

#include "ImageCompare.h"
#include "RenderFixture.h"
#include "StarterScene.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "support/TestSupport.h"

using namespace engine;
using rendertest::RenderWorld;
using rendertest::TempAssets;

namespace {

// Draws small pictures through a real render service and checks what the texture cache makes of
// them: raster sizes, trimmed margins, the size cap, preloading, PNG input and failed art. The
// usual path is to write art into a temporary folder, build a RenderWorld on it, place a camera
// whose size fixes the pixels per unit, put a sprite in view and tick or snapshot. The checks then
// read the frame's statistics, the cache entries or the pixels. Tests share no state, since each
// builds its own scene and so starts with an empty cache.
TEST(TextureCacheTest, ArtIsRasterisedOnceAtTheSizeItIsDrawn) {
    TempAssets assets;
    assets.Write("Art/coin.svg", rendertest::SolidSvg(64, 64, "#ffc83d"));
    RenderWorld scene(true, assets.root(), 320, 180);
    // A half-height of 2.8125 makes 5.625 units span the 180 px window, which gives 32 px per
    // unit. The 64 px coin is half a unit wide at 128 px per unit, so it appears 16 px wide.
    Camera& camera = scene.AddCamera(0, 0, 2.8125f);  // 32 px per unit: art at 128 ppu drawn at a quarter
    for (int i = 0; i < 3; ++i) {
        GameObject& go = scene.world().CreateGameObject("Coin");
        go.transform().SetPosition({static_cast<float>(i), 0, 0});
        go.AddComponent<SpriteRenderer>().sprite = Sprite("Art/coin");
    }
    scene.world().Tick(1.0f / 60);
    TextureCache& cache = *scene.render().textures();
    // The three objects hold separate Sprite values with the same path, so a count of 1 shows that
    // they share one raster by picture and size.
    EXPECT_EQ(scene.render().lastStats().rasterised, 1) << "three coins, one picture";
    const ArtImage* art = scene.render().sprites().Find("Art/coin");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(cache.RasterSize(*art, 0.25f), (std::pair<int, int>{16, 16}));
    scene.world().Tick(1.0f / 60);
    // lastStats covers the latest frame, so 0 here means the second frame found the 16 px copy
    // still cached.
    EXPECT_EQ(scene.render().lastStats().rasterised, 0);

    // Zooming in needs more pixels: a second size; the first is dropped once unused.
    camera.orthographicSize = 2.8125f / 2;
    // Halving the half-height doubles the scale to 64 px per unit, so the coins now need 32 px
    // copies. The coin furthest out, at x = 2, still lies inside the narrower view, which reaches
    // 2.5 units.
    scene.world().Tick(1.0f / 60);
    EXPECT_EQ(scene.render().lastStats().rasterised, 1);
    EXPECT_EQ(cache.textureCount(), 2u);
    // The frame number is pushed 1000 frames ahead with an allowance of 10, so both sizes count as
    // long unused. Nothing has to be drawn for that time to pass.
    cache.Trim(scene.world().time().frameCount() + 1000, 10);
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST(TextureCacheTest, TransparentMarginsAreLeftOutOfUnscaledCopiesWithoutMovingThePicture) {
    TempAssets assets;
    // 64 x 64 art whose only visible pixels are a 16 x 8 bar at (24, 8).
    assets.Write("Art/bar.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="-32 -32 64 64">)"
                 R"(<rect x="-8" y="-24" width="16" height="8" fill="#ff0000"/></svg>)");
    assets.Write("Art/clear.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"></svg>)");
    RenderWorld scene(true, assets.root(), 320, 180);
    // A half-height of 90 / 128 units puts 128 px on one unit, so the art is drawn unscaled and
    // its pixel offsets can be read straight off the screen.
    scene.AddCamera(0, 0, 180.0f / 2 / 128);  // 128 px per unit: the art's own size
    scene.world().CreateGameObject("Bar").AddComponent<SpriteRenderer>().sprite = Sprite("Art/bar");
    scene.world().CreateGameObject("Clear").AddComponent<SpriteRenderer>().sprite = Sprite("Art/clear");
    scene.world().Tick(1.0f / 60);

    TextureCache& cache = *scene.render().textures();
    // The size asked for is the whole 64 x 64 picture, margins included. The content rectangle is
    // measured inside that, so it starts at 24, 8: the bar's -8, -24 less the viewBox origin of
    // -32, -32.
    const TextureCache::Entry* bar = cache.Get(scene.render().sprites().Find("Art/bar")->id, 64, 64);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ((std::array{bar->contentX, bar->contentY, bar->contentW, bar->contentH}),
              (std::array{24, 8, 16, 8}));
    const TextureCache::Entry* clear = cache.Get(scene.render().sprites().Find("Art/clear")->id, 8, 8);
    ASSERT_NE(clear, nullptr);
    // Fully transparent art still yields an entry, so callers must cope with one whose content is
    // empty. The product lets either side be the zero one.
    EXPECT_EQ(clear->contentW * clear->contentH, 0);

    // The picture's top-left corner lands on (128, 58): the bar covers
    // x 152..167 and y 66..73 and nothing else is drawn.
    const rendertest::Image shot = scene.Snapshot();
    // These are the bar's four corner pixels. The picture starts at 160 - 32 = 128 and 90 - 32 =
    // 58, and adding the content offset gives 152 and 66 for the first corner. An error of one
    // pixel in the offset would miss at least one of them.
    const std::pair<int, int> inside[] = {{152, 66}, {167, 66}, {152, 73}, {167, 73}};
    for (const auto& [x, y] : inside) EXPECT_EQ(shot.At(x, y).r, 255) << x << "," << y;
    // Four points sit one pixel beyond an edge of the bar, and the last is the middle of the
    // window, inside the picture's transparent part.
    const std::pair<int, int> outside[] = {{151, 66}, {168, 66}, {152, 65}, {152, 74}, {160, 90}};
    for (const auto& [x, y] : outside) EXPECT_EQ(shot.At(x, y).r, 0) << x << "," << y;
}

TEST(TextureCacheTest, HugePicturesAreCappedAtTheTextureLimit) {
    TempAssets assets;
    RenderWorld scene(true, assets.root(), 64, 36);
    // RasterSize gets a bare ArtImage with just its width and height filled in, so the cap is
    // tested without creating art 100000 px wide.
    ArtImage art;
    art.width = 100000;
    art.height = 10;
    const auto [w, h] = scene.render().textures()->RasterSize(art, 1);
    EXPECT_EQ(w, scene.render().textures()->maxTextureSize());
    // Shrinking the height by the same factor can take it below one pixel: with a limit of 8192,
    // 10 px would become about 0.8. A side must still come out as at least 1 for a texture to be
    // possible.
    EXPECT_EQ(h, 1);
}

TEST(TextureCacheTest, PreloadReadiesTheStarterSetForTheFirstFrame) {
    RenderWorld scene(true, testsupport::AssetDir(), 320, 180);
    rendertest::BuildStarterScene(scene.world());
    const std::vector<Sprite> sprites = rendertest::StarterSprites();
    const int ready = scene.render().Preload(sprites);
    EXPECT_EQ(ready, static_cast<int>(sprites.size()));
    // The return value counts sprites that are ready, not those newly made, so repeating the call
    // gives the same number.
    EXPECT_EQ(scene.render().Preload(sprites), ready) << "a second preload finds everything ready";
    // Taken after both preloads, so the difference below is the work left to the first frame. Had
    // preloading chosen other sizes than the frame draws, that difference would grow.
    const size_t made = scene.render().textures()->rasterisedCount();
    scene.world().Tick(1.0f / 60);
    // Only the flash silhouettes of the flashing figure are new.
    EXPECT_EQ(scene.render().textures()->rasterisedCount() - made, 2u);
}

TEST(TextureCacheTest, LargePicturesRasterisedInStripsMatchTheWholePicture) {
    TempAssets assets;
    // Shapes crossing every possible strip boundary: a gradient sky, a
    // diagonal stroke, circles, a dashed line and a half-transparent band.
    assets.Write(
        "Art/wide.svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="512" viewBox="-512 -256 1024 512">
  <defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="-512" y1="0" x2="512" y2="0">
    <stop offset="0" stop-color="#224488"/><stop offset="1" stop-color="#ffcc66"/></linearGradient></defs>
  <rect x="-512" y="-256" width="1024" height="512" fill="url(#g)"/>
  <path d="M-500 240 L500 -240" stroke="#2B2036" stroke-width="9" stroke-linecap="round"/>
  <circle cx="-3" cy="10" r="120" fill="#F0445A" stroke="#2B2036" stroke-width="6"/>
  <circle cx="257" cy="-100" r="77" fill="#7BD636"/>
  <path d="M-512 150 L512 150" stroke="#ffffff" stroke-width="14" stroke-dasharray="31 17"/>
  <rect x="-512" y="60" width="1024" height="40" fill="#000000" opacity="0.4"/>
</svg>)svg");
    auto draw = [&](bool preload) {
        // Both runs get a fresh RenderWorld, so the second cannot reuse a raster left in the cache
        // by the first.
        RenderWorld scene(true, assets.root(), 1024, 512);
        scene.AddCamera(0, 0, 2);  // 128 px per unit: the art at its own size
        GameObject& go = scene.world().CreateGameObject("Wide");
        go.AddComponent<SpriteRenderer>().sprite = Sprite("Art/wide");
        if (preload) {
            // Preloading comes before the snapshot, so the frame draws the copy made in strips.
            // Without it the picture is rasterised when the frame first needs it.
            EXPECT_EQ(scene.render().Preload({Sprite("Art/wide")}), 1);
        }
        return scene.Snapshot();
    };
    const rendertest::Image strips = draw(true);
    const rendertest::Image whole = draw(false);
    const rendertest::ImageDifference d = rendertest::Compare(whole, strips, 2);
    ASSERT_TRUE(d.sameSize);
    // The art fills the 1024 x 512 window, so 20 is a tiny share of 524,288 pixels. A seam along a
    // strip boundary would spoil far more than that.
    EXPECT_LE(d.differingPixels, 20) << "largest channel difference " << d.largestDifference;
}

TEST(TextureCacheTest, PngArtIsResampledToTheDrawnSize) {
    TempAssets assets;
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 200, 0, 255));
    // IMG_SavePNG does not create folders, so Art has to exist before the file is saved.
    std::filesystem::create_directories(assets.root() / "Art");
    ASSERT_EQ(IMG_SavePNG(png, (assets.root() / "Art/tile.png").string().c_str()), 0);
    SDL_FreeSurface(png);

    RenderWorld scene(true, assets.root(), 320, 180);
    scene.AddCamera(0, 0, 2.8125f);
    GameObject& go = scene.world().CreateGameObject("Tile");
    auto& r = go.AddComponent<SpriteRenderer>();
    r.sprite = Sprite("Art/tile", {}, {}, 2);  // 8 px at 2 per unit: 4 units, 128 screen px
    // The bounds are right before a frame has been drawn: they follow from the picture's size and
    // the sprite's pixels per unit, not from a finished raster.
    EXPECT_FLOAT_EQ(r.bounds().width, 4);
    const rendertest::Image image = scene.Snapshot();
    EXPECT_EQ(image.At(160, 90).g, 200);
    // The tile is 128 px wide around x = 160, so it begins at x = 96. This samples 97, just
    // inside, and the next check samples 94, just outside.
    EXPECT_EQ(image.At(160 - 63, 90).g, 200);
    EXPECT_EQ(image.At(160 - 66, 90).g, 0);
}

// The bytes for bad.png are passed with an explicit length of 31, because they contain zeros and a
// plain C string would end at the first one.
TEST(TextureCacheTest, ArtThatCannotBeRasterisedDrawsNothingAndSaysSo) {
    TempAssets assets;
    // A readable header over content the rasteriser refuses.
    assets.Write("Art/bad.png",
                 std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10garbage", 31));
    RenderWorld scene(true, assets.root(), 64, 36);
    scene.AddCamera(0, 0, 1);
    GameObject& go = scene.world().CreateGameObject("Bad");
    auto& r = go.AddComponent<SpriteRenderer>();
    r.sprite = Sprite("Art/bad");
    LogCapture log;
    scene.world().Tick(1.0f / 60);
    // The second frame tries to draw the same bad picture again. The failure has to be remembered,
    // or the error count below would reach 2.
    scene.world().Tick(1.0f / 60);
    EXPECT_TRUE(r.isVisible()) << "its size is known from the header";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be rasterised"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once, not every frame";
}

}  // namespace

namespace {

// With the engine's rasteriser the cache keeps its pixels, not SDL textures;
// a painter that still draws through SDL gets a texture made from them that
// looks the same.
TEST(TextureCacheTest, APictureKeptForTheRasteriserStillDrawsThroughSdl) {
    TempAssets assets;
    assets.Write("Art/glass.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                                  R"(<rect width="8" height="8" fill="#ff8000" fill-opacity="0.5"/></svg>)");
    RenderWorld scene(true, assets.root(), 64, 32);
    scene.AddCamera(0, 0, 1);
    TextureCache& cache = *scene.render().textures();
    ASSERT_TRUE(cache.keepsSoftImages());
    const ArtImage* art = scene.render().sprites().Find("Art/glass");
    ASSERT_NE(art, nullptr);
    // Asking the cache directly makes the pixels without a frame. No object in the scene uses this
    // art, so the overlay below is the one thing that draws it.
    const TextureCache::Entry* entry = cache.Get(art->id, 8, 8);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->texture, nullptr) << "no SDL texture until SDL draws it";
    ASSERT_NE(entry->soft, nullptr);
    scene.render().AddOverlay([&](SDL_Renderer& r) {
        const SDL_Rect dst{10, 10, 8, 8};
        // TextureOf builds the SDL texture from the kept pixels on demand. The overlay runs while
        // PixelAt renders, when cache and entry are still in scope for the references it captured.
        SDL_RenderCopy(&r, cache.TextureOf(*entry), nullptr, &dst);
    });
    const rendertest::Rgba p = scene.PixelAt(13, 13);
    // Half-opaque #ff8000 over black gives 255 / 2 = 128 red and 128 / 2 = 64 green. If the
    // opacity were applied twice, red would drop to about 64.
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_NEAR(p.g, 64, 2);
    EXPECT_NEAR(p.b, 0, 2);
    // The same entry pointer now shows the texture, so TextureOf keeps what it made in the entry.
    EXPECT_NE(entry->texture, nullptr);
}

}  // namespace

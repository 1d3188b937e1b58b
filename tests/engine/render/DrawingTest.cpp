// What reaches the pixels: drawing order, texture offset scrolling, tints,
// the flash, rotation and culling. A 320 x 180 software-rendered window; the
// camera shows 10 x 5.625 units at 32 pixels per unit and the test art is
// authored at 32 pixels per unit, so one art pixel is one screen pixel.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rendertest::RenderWorld;
using rendertest::Rgba;
using rendertest::TempAssets;

namespace {

constexpr float kPpu = 32;

// The screen pixel of a world point for the camera at (0, 0): x right, y down.
int Px(float x) {
    return static_cast<int>(160 + x * kPpu);
}
int Py(float y) {
    return static_cast<int>(90 - y * kPpu);
}

::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 2) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

class DrawingTest : public ::testing::Test {
protected:
    TempAssets assets;
    std::unique_ptr<RenderWorld> scene;
    Camera* camera = nullptr;

    void SetUp() override {
        assets.Write("Art/white.svg", rendertest::SolidSvg(64, 64, "#ffffff"));
        assets.Write("Art/red.svg", rendertest::SolidSvg(64, 64, "#ff0000"));
        assets.Write("Art/green.svg", rendertest::SolidSvg(64, 64, "#00ff00"));
        assets.Write("Art/blue.svg", rendertest::SolidSvg(64, 64, "#0000ff"));
        // 320 x 32 px: left half red, right half blue.
        assets.Write(
            "Art/strip.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="32" viewBox="-160 -16 320 32">)"
            R"(<rect x="-160" y="-16" width="160" height="32" fill="#ff0000"/><rect y="-16" width="160" height="32" )"
            R"(fill="#0000ff"/></svg>)");
        // 64 x 32 px, a bar: left half green, right half white.
        assets.Write(
            "Art/bar.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="-32 -16 64 32">)"
            R"(<rect x="-32" y="-16" width="32" height="32" fill="#00ff00"/><rect y="-16" width="32" height="32" )"
            R"(fill="#ffffff"/></svg>)");
        scene = std::make_unique<RenderWorld>(true, assets.root());
        ASSERT_FALSE(scene->render().headless());
        ASSERT_EQ(scene->render().rendererName(), "software");
        camera = &scene->AddCamera(0, 0, 2.8125f);
    }

    SpriteRenderer& Square(const std::string& art, Vec3 at, const std::string& layer = "Default",
                           int order = 0) {
        GameObject& go = scene->world().CreateGameObject(art);
        go.transform().SetPosition(at);
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite = Sprite{"Art/" + art, {}, {}, kPpu};
        r.sortingLayerName = layer;
        r.sortingOrder = order;
        return r;
    }
};

TEST_F(DrawingTest, SortingLayerThenOrderThenDepthThenAge) {
    // All 2 x 2 units at the centre, overlapping.
    Square("red", {0, 0, 0}, "Foreground");
    Square("green", {0, 0, 0}, "Characters", 5);
    Square("blue", {0, 0, 0}, "Characters", 4);
    EXPECT_TRUE(Near(scene->PixelAt(160, 90), kRed)) << "the front layer wins whatever its order";

    scene->world().Find("red")->SetActive(false);
    EXPECT_TRUE(Near(scene->PixelAt(160, 90), kGreen)) << "higher order in the same layer";

    // Same layer and order: the nearer (smaller z) is drawn last.
    Square("white", {3, 0, 1});
    SpriteRenderer& near = Square("red", {3, 0, 0});
    EXPECT_TRUE(Near(scene->PixelAt(Px(3), 90), kRed));
    near.transform().SetPosition({3, 0, 2});
    EXPECT_TRUE(Near(scene->PixelAt(Px(3), 90), kWhite));

    // Everything equal: the renderer added later is on top.
    Square("blue", {-3, 0, 0});
    Square("green", {-3, 0, 0});
    EXPECT_TRUE(Near(scene->PixelAt(Px(-3), 90), kGreen));
}

TEST_F(DrawingTest, TextureOffsetScrollsAndRepeatsThePicture) {
    SpriteRenderer& strip = Square("strip", {0, 0, 0}, "Background");
    Material& mat = strip.material();
    auto row = [&](float offset) {
        mat.SetTextureOffset("_MainTex", {offset, 0});
        return scene->Snapshot();
    };
    rendertest::Image still = row(0);
    EXPECT_TRUE(Near(still.At(0, 90), kRed));
    EXPECT_TRUE(Near(still.At(159, 90), kRed));
    EXPECT_TRUE(Near(still.At(160, 90), kBlue));

    // A quarter turn: the picture moves 80 px left and wraps around, with
    // exact edges (whole-pixel offsets make seamless unscaled copies).
    rendertest::Image quarter = row(0.25f);
    EXPECT_TRUE(Near(quarter.At(0, 90), kRed));
    EXPECT_TRUE(Near(quarter.At(79, 90), kRed));
    EXPECT_TRUE(Near(quarter.At(80, 90), kBlue));
    EXPECT_TRUE(Near(quarter.At(239, 90), kBlue));
    EXPECT_TRUE(Near(quarter.At(240, 90), kRed));
    EXPECT_TRUE(Near(quarter.At(319, 90), kRed));

    // Offsets far along the level repeat the same way.
    rendertest::Image far = row(37.5f);
    EXPECT_TRUE(Near(far.At(0, 90), kBlue));
    EXPECT_TRUE(Near(far.At(160, 90), kRed));
    // Negative offsets move the other way.
    rendertest::Image back = row(-0.25f);
    EXPECT_TRUE(Near(back.At(79, 90), kBlue));
    EXPECT_TRUE(Near(back.At(80, 90), kRed));
    EXPECT_TRUE(Near(back.At(240, 90), kBlue));
}

TEST_F(DrawingTest, TiledQuadRepeatsAtThePicturesOwnSize) {
    GameObject& go = scene->world().CreateGameObject("Floor");
    auto& quad = go.AddComponent<QuadRenderer>();
    quad.sprite = Sprite{"Art/bar", {}, {}, kPpu};  // 2 x 1 units: green | white
    quad.size = {8, 1};
    // Pixel columns 32 apart alternate green and white across 8 units.
    rendertest::Image image = scene->Snapshot();
    for (int i = 0; i < 8; ++i) {
        const int x = Px(-4) + i * 32 + 16;
        EXPECT_TRUE(Near(image.At(x, 90), i % 2 == 0 ? kGreen : kWhite)) << "column " << i;
    }
    EXPECT_TRUE(Near(image.At(Px(4) + 2, 90), kBlack)) << "nothing past the quad";
}

TEST_F(DrawingTest, TintAndFlash) {
    SpriteRenderer& a = Square("white", {-3, 0, 0});
    SpriteRenderer& b = Square("white", {3, 0, 0});
    auto shared = scene->render().materials().Get("Body");
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    shared->SetColor(Color::FromBytes(77, 239, 195));
    rendertest::Image tinted = scene->Snapshot();
    EXPECT_TRUE(Near(tinted.At(Px(-3), 90), {77, 239, 195, 255}));
    EXPECT_TRUE(Near(tinted.At(Px(3), 90), {77, 239, 195, 255}));

    MaterialPropertyBlock flash;
    flash.SetColor("_FillColor", Color{1, 0, 0, 1});
    flash.SetFloat("_FillPhase", 1);
    b.SetPropertyBlock(flash);
    EXPECT_TRUE(Near(scene->PixelAt(Px(3), 90), kRed)) << "a full flash replaces the colour";

    flash.SetFloat("_FillPhase", 0.5f);
    b.SetPropertyBlock(flash);
    // Half-way from (77, 239, 195) to (255, 0, 0).
    EXPECT_TRUE(Near(scene->PixelAt(Px(3), 90), {166, 120, 98, 255}, 3));

    // The flash keeps the picture's alpha: half transparent over blue.
    Square("blue", {0, 0, 0}, "Background");
    SpriteRenderer& ghost = Square("white", {0, 0, 0});
    ghost.color.a = 0.5f;
    MaterialPropertyBlock full;
    full.SetColor("_FillColor", Color{1, 0, 0, 1});
    full.SetFloat("_FillPhase", 1);
    ghost.SetPropertyBlock(full);
    EXPECT_TRUE(Near(scene->PixelAt(160, 90), {128, 0, 128, 255}, 3));
}

TEST_F(DrawingTest, AHighlightFillsOverTheFlashAndComesOffAgain) {
    SpriteRenderer& a = Square("white", {-3, 0, 0});
    SpriteRenderer& b = Square("white", {3, 0, 0});
    a.SetHighlight(Color{0, 0, 1, 1}, 1);
    EXPECT_TRUE(Near(scene->PixelAt(Px(-3), 90), kBlue)) << "a full highlight is all highlight";

    // Over a full red flash, half-way to white: (255, 128, 128).
    MaterialPropertyBlock flash;
    flash.SetColor("_FillColor", Color{1, 0, 0, 1});
    flash.SetFloat("_FillPhase", 1);
    b.SetPropertyBlock(flash);
    b.SetHighlight(Color::White(), 0.5f);
    EXPECT_TRUE(Near(scene->PixelAt(Px(3), 90), {255, 128, 128, 255}, 3));
    // Over half a flash: a quarter of the picture, a quarter red, half white.
    flash.SetFloat("_FillPhase", 0.5f);
    b.SetPropertyBlock(flash);
    EXPECT_TRUE(Near(scene->PixelAt(Px(3), 90), {255, 191, 191, 255}, 3));

    a.SetHighlight(Color{0, 0, 1, 1}, 0);
    b.SetHighlight(Color::White(), 0);
    EXPECT_TRUE(Near(scene->PixelAt(Px(-3), 90), kWhite));
    EXPECT_TRUE(Near(scene->PixelAt(Px(3), 90), {255, 128, 128, 255}, 3)) << "the flash is the block's again";
}

TEST_F(DrawingTest, ADrawOffsetMovesThePictureButNotTheCamera) {
    SpriteRenderer& red = Square("red", {0, 0, 0});
    scene->world().Tick(1.0f / 60);
    const Rect view = camera->viewRect();
    const Vec3 screen = camera->WorldToScreenPoint({1, 1, 0});
    camera->drawOffset = {1.5f, 0.5f};
    // The view is drawn 1.5 units further right and 0.5 up: the square's
    // right edge (x = 1) lands at x = -0.5 on screen.
    rendertest::Image shaken = scene->Snapshot();
    EXPECT_TRUE(Near(shaken.At(Px(-1), Py(0)), kRed));
    EXPECT_TRUE(Near(shaken.At(Px(0.5f), Py(0)), kBlack));
    EXPECT_TRUE(Near(shaken.At(Px(-1), Py(-1.3f)), kRed)) << "and the picture moved down";
    EXPECT_TRUE(Near(shaken.At(Px(-1), Py(0.8f)), kBlack));
    scene->world().Tick(1.0f / 60);
    EXPECT_EQ(camera->viewRect().x, view.x);
    EXPECT_EQ(camera->viewRect().y, view.y);
    EXPECT_EQ(camera->WorldToScreenPoint({1, 1, 0}).x, screen.x);
    EXPECT_TRUE(red.isVisible());

    // Pushed far enough to draw the square out of the picture, it still
    // counts as seen: visibility is the camera's, not the drawing's.
    camera->drawOffset = {30, 0};
    scene->world().Tick(1.0f / 60);
    EXPECT_TRUE(red.isVisible());
    EXPECT_TRUE(Near(scene->PixelAt(Px(0), Py(0)), kBlack));
    camera->drawOffset = {};
    EXPECT_TRUE(Near(scene->PixelAt(Px(0), Py(0)), kRed));
}

TEST_F(DrawingTest, RotatedAndMirroredSprites) {
    // The 2 x 1 bar rotated a quarter turn: it stands 1 wide and 2 tall.
    SpriteRenderer& bar = Square("bar", {0, 0, 0});
    bar.transform().SetLocalRotation(90);
    rendertest::Image image = scene->Snapshot();
    // Its left (green) half now points down, the white half up.
    EXPECT_TRUE(Near(image.At(160, Py(-0.5f)), kGreen));
    EXPECT_TRUE(Near(image.At(160, Py(0.5f)), kWhite));
    EXPECT_TRUE(Near(image.At(Px(0.8f), 90), kBlack)) << "no longer 2 units wide";

    bar.transform().SetLocalRotation(0);
    bar.flipX = true;
    image = scene->Snapshot();
    EXPECT_TRUE(Near(image.At(Px(-0.5f), 90), kWhite)) << "mirrored: white on the left";
    EXPECT_TRUE(Near(image.At(Px(0.5f), 90), kGreen));
}

TEST_F(DrawingTest, RenderersOutsideTheViewAreNotDrawn) {
    Square("red", {0, 0, 0});
    Square("green", {20, 0, 0});
    Square("blue", {-20, 3, 0});
    scene->render().DrawScene();
    EXPECT_EQ(scene->render().lastStats().culled, 2);
    EXPECT_EQ(scene->render().lastStats().items, 1);

    // A camera switched off draws nothing at all, not even its clear colour.
    camera->backgroundColor = Color{0, 0, 1, 1};
    EXPECT_TRUE(Near(scene->PixelAt(5, 5), kBlue));
    camera->SetEnabled(false);
    EXPECT_TRUE(Near(scene->PixelAt(5, 5), kBlack));
    EXPECT_TRUE(Near(scene->PixelAt(160, 90), kBlack));
}

TEST_F(DrawingTest, CamerasDrawByDepthIntoTheirViewports) {
    Square("red", {0, 0, 0});
    Camera& inset = scene->AddCamera(100, 0, 2.8125f, "Inset");
    inset.rect = {0.75f, 0.75f, 0.25f, 0.25f};  // top-right 80 x 45 px
    inset.depth = 1;
    inset.backgroundColor = Color{0, 1, 0, 1};
    rendertest::Image image = scene->Snapshot();
    EXPECT_TRUE(Near(image.At(300, 10), kGreen)) << "the inset is drawn over the main view";
    EXPECT_TRUE(Near(image.At(160, 90), kRed));
    inset.depth = -1;
    EXPECT_TRUE(Near(scene->PixelAt(300, 10), kBlack)) << "drawn first, then cleared by the main camera";
}

TEST_F(DrawingTest, SubmittedItemsDrawForOneFrame) {
    DrawItem plain;
    plain.space = DrawSpace::Screen;
    plain.corners = {Vec2{0, 0}, Vec2{20, 0}, Vec2{20, 20}, Vec2{0, 20}};  // bottom-left corner of the output
    plain.color = Color{1, 1, 0, 1};
    scene->render().Submit(plain);
    EXPECT_TRUE(Near(scene->PixelAt(5, 175), {255, 255, 0, 255}));
    scene->world().Tick(1.0f / 60);
    EXPECT_TRUE(Near(scene->PixelAt(5, 175), kBlack)) << "gone after the frame";
}

}  // namespace

namespace {

TEST_F(DrawingTest, OverlayPaintersDrawOverTheCamerasInOrder) {
    Square("red", {0, 0, 0});
    std::vector<int> calls;
    auto fill = [&](int tag, SDL_Color c) {
        return [&calls, tag, c](SDL_Renderer& r) {
            calls.push_back(tag);
            SDL_SetRenderDrawColor(&r, c.r, c.g, c.b, c.a);
            const SDL_Rect box{150, 80, 20, 20};
            SDL_RenderFillRect(&r, &box);
        };
    };
    RenderService& render = scene->render();
    const int late = render.AddOverlay(fill(2, {0, 0, 255, 255}), 5);
    render.AddOverlay(fill(1, {0, 255, 0, 255}), 1);
    EXPECT_TRUE(Near(scene->PixelAt(160, 90), kBlue)) << "the higher order paints last";
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Near(scene->PixelAt(140, 90), kRed)) << "the world is still underneath";

    render.RemoveOverlay(late);
    EXPECT_TRUE(Near(scene->PixelAt(160, 90), kGreen));
}

}  // namespace

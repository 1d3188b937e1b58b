// What the painter puts on screen with the software renderer: masked
// fills, clipping, and text textures that do not pile up.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderService.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Draws small UI scenes with the software renderer and checks the pixels read back, or the
// painter's own counts. Each test builds one of these fixtures, skips if no window opened, adds
// objects under the canvas and then either draws one picture or ticks the world. The pixel helpers
// compare or test rectangles of that picture, in coordinates that put the canvas centre at 640,
// 360. The raw pointers refer to objects held by the world member, so they must not outlive it.
struct Screen {
    World world;
    RenderService* render = nullptr;
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;

    Screen() {
        RenderSettings rs;
        rs.headless = false;
        rs.assetRoot = testsupport::AssetDir();
        rs.forceSoftware = true;
        rs.hidden = true;
        render = &world.AddService<RenderService>(rs);
        ui = &world.AddService<UiSystem>(world, UiSettings{testsupport::AssetDir()});
        canvas = &world.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    // A window is asked for in the constructor, yet the service can still end up headless, so
    // tests ask here before reading pixels.
    bool drawing() const { return !render->headless(); }
    // The position is an offset from the parent's centre: -200 with width 160 covers columns 360
    // to 519. Fill settings can still be changed on the returned image before drawing.
    Image& ImageAt(GameObject& parent, Vec2 position, Vec2 size) {
        GameObject& go = world.CreateGameObject("Image", &parent.transform());
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        Image& img = go.AddComponent<Image>();
        img.SetSpritePath(AssetRef<Sprite>("Art/UI/Samples/Ring"));
        return img;
    }
    // The caller owns the returned surface and must free it.
    SDL_Surface* Draw() {
        render->DrawScene();
        return ScreenCapture::ReadPixels(render->sdlRenderer());
    }
};

Uint32 Pixel(SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and may include padding, so the row step comes from it and not from
    // the width. This needs four-byte pixels.
    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

// Largest channel difference between two areas of the same size.
int Difference(SDL_Surface* a, SDL_Rect ra, SDL_Surface* b, SDL_Rect rb) {
    // Only the size of ra is used, and both areas must lie inside their surfaces. Alpha is read
    // but not compared.
    int worst = 0;
    for (int y = 0; y < ra.h; ++y)
        for (int x = 0; x < ra.w; ++x) {
            SDL_Color p, q;
            SDL_GetRGBA(Pixel(a, ra.x + x, ra.y + y), a->format, &p.r, &p.g, &p.b, &p.a);
            SDL_GetRGBA(Pixel(b, rb.x + x, rb.y + y), b->format, &q.r, &q.g, &q.b, &q.a);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

// Blank means black: the mask drops the top byte, and one non-zero bit in the other three fails
// the area.
bool Blank(SDL_Surface* s, SDL_Rect r) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if ((Pixel(s, r.x + x, r.y + y) & 0x00FFFFFFu) != 0) return false;
    return true;
}

// A full radial fill is the plain picture, pixel for pixel; half of one is
// the plain picture on one side and nothing on the other.
TEST(Painter, RadialFillsMatchThePlainPictureWhereTheyShow) {
    Screen s;
    if (!s.drawing()) GTEST_SKIP() << "no window could be opened here";
    s.ImageAt(*s.canvas, {-200, 0}, {160, 160});
    Image& full = s.ImageAt(*s.canvas, {0, 0}, {160, 160});
    full.type = ImageType::Filled;
    full.fillMethod = FillMethod::Radial360;
    full.fillAmount = 1;
    Image& half = s.ImageAt(*s.canvas, {200, 0}, {160, 160});
    half.type = ImageType::Filled;
    half.fillMethod = FillMethod::Radial360;
    half.fillOrigin = FillOrigin::RadialTop;
    half.fillAmount = 0.5f;  // clockwise from the top: the right half
    SDL_Surface* shot = s.Draw();
    ASSERT_NE(shot, nullptr);
    // Screen y runs down in the picture: the images span rows 280..440.
    const SDL_Rect plain{640 - 200 - 80, 280, 160, 160};
    EXPECT_EQ(Difference(shot, plain, shot, {640 - 80, 280, 160, 160}), 0);
    // The half image starts at column 760. Columns 841 to 919 are compared here and 760 to 838
    // must be blank below, so the two columns at the cut, 839 and 840, are left out.
    EXPECT_EQ(Difference(shot, {plain.x + 81, 280, 79, 160}, shot, {640 + 200 + 1, 280, 79, 160}), 0);
    EXPECT_TRUE(Blank(shot, {640 + 200 - 80, 280, 79, 160}));
    // Without this, an empty picture would pass the comparisons above.
    EXPECT_FALSE(Blank(shot, plain));
    SDL_FreeSurface(shot);
}

TEST(Painter, MasksClipWhatIsDrawnBelowThem) {
    Screen s;
    if (!s.drawing()) GTEST_SKIP() << "no window could be opened here";
    GameObject& view = s.world.CreateGameObject("View", &s.canvas->transform());
    RectTransform& rt = view.AddComponent<RectTransform>();
    rt.SetSizeDelta({100, 100});
    view.AddComponent<RectMask>();
    s.ImageAt(view, {0, 0}, {160, 160});
    SDL_Surface* shot = s.Draw();
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(Blank(shot, {590, 310, 100, 100}));
    // The mask covers columns 590 to 689 and rows 310 to 409, while the image starts at 560 and
    // 280. The strips stop at 587 and 307, two pixels short of the mask's edge.
    EXPECT_TRUE(Blank(shot, {560, 280, 160, 28}));  // above the viewport
    EXPECT_TRUE(Blank(shot, {560, 280, 28, 160}));  // left of it
    SDL_FreeSurface(shot);
}

TEST(Painter, ALabelThatChangesEveryFrameDoesNotPileUpTextures) {
    Screen s;
    if (!s.drawing()) GTEST_SKIP() << "no window could be opened here";
    GameObject& go = s.world.CreateGameObject("Score", &s.canvas->transform());
    go.AddComponent<RectTransform>().SetSizeDelta({300, 60});
    Text& score = go.AddComponent<Text>();
    score.SetFontSize(32);
    for (int i = 0; i < 50; ++i) {
        score.SetText(std::to_string(i * 7));
        s.world.Tick(1.0f / 60);
    }
    EXPECT_LE(s.ui->painter().textTextures(), 2u);
    // The 50 strings all differ, from 0 to 343, so this shows that the low texture count was not
    // reached by skipping the text work.
    EXPECT_GE(s.ui->textRasteriser().rasterisedCount(), 50u);
}

}  // namespace

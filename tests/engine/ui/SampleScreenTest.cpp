// The sample screen built from its template, drawn with the software
// renderer and driven by scripted touches.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/RenderService.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SampleScreen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct SampleWorld {
    explicit SampleWorld(bool windowed, int width = 1280, int height = 720) {
        auto source = std::make_unique<ScriptedInputSource>();
        input = source.get();
        world.AddService<Input>(std::move(source));
        RenderSettings rs;
        rs.headless = !windowed;
        rs.assetRoot = testsupport::AssetDir();
        rs.width = width;
        rs.height = height;
        rs.forceSoftware = true;
        rs.hidden = true;
        render = &world.AddService<RenderService>(rs);
        world.AddService<Assets>(world, testsupport::AssetDir());
        ui = &world.AddService<UiSystem>(world, UiSettings{testsupport::AssetDir()});
        root = BuildSampleScreen(world);
    }
    GameObject* Find(const char* path) const {
        Transform* t = root ? root->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    Vec2 CentreOf(const char* path) const { return RectTransform::Of(*Find(path))->ScreenBounds().Center(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60);
    }

    World world;
    ScriptedInputSource* input = nullptr;
    RenderService* render = nullptr;
    UiSystem* ui = nullptr;
    GameObject* root = nullptr;
};

TEST(SampleScreen, BuildsFromItsTemplateAndAnswersTouches) {
    SampleWorld s(false);
    ASSERT_NE(s.root, nullptr);
    s.Frames(2);
    Text* status = s.Find("Status")->GetComponent<Text>();
    Slider* volume = s.Find("Volume")->GetComponent<Slider>();
    Image* ring = s.Find("Gauge/Ring")->GetComponent<Image>();
    ASSERT_TRUE(status && volume && ring);
    EXPECT_FLOAT_EQ(volume->value(), 0.3f);

    // Dragging the slider to its right end fills the gauge through the
    // slider's bound action.
    const Rect track = RectTransform::Of(*s.Find("Volume"))->ScreenBounds();
    s.input->Press(0, {track.x + 30, track.Center().y});
    s.Frames(1);
    s.input->Move(0, {track.x + track.width + 50, track.Center().y});
    s.Frames(1);
    s.input->Release(0);
    s.Frames(2);
    EXPECT_FLOAT_EQ(volume->value(), 1.0f);
    EXPECT_FLOAT_EQ(ring->fillAmount, 1.0f);

    s.input->Tap(s.CentreOf("Play Button"));
    s.Frames(3);
    EXPECT_EQ(status->text(), "¡Botón pulsado! Volumen al 50 %");
    EXPECT_FLOAT_EQ(volume->value(), 0.5f);
    EXPECT_FLOAT_EQ(ring->fillAmount, 0.5f);
}

// Drawn at three window shapes; the pictures land in the build folder to be
// looked at (ui_sample_<w>x<h>.png).
TEST(SampleScreen, DrawsWithTheSoftwareRendererAtSeveralWindowSizes) {
    const std::pair<int, int> sizes[] = {{1280, 720}, {1024, 768}, {2400, 1080}};
    for (const auto& [w, h] : sizes) {
        SampleWorld s(true, w, h);
        ASSERT_NE(s.root, nullptr);
        if (s.render->headless()) GTEST_SKIP() << "no window could be opened here";
        s.Frames(3);
        const std::string name = "ui_sample_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        ASSERT_TRUE(s.render->CaptureToPng(testsupport::BuildDir() / name));
        EXPECT_GT(s.ui->lastDrawCommands(), 60u);
        // The reference layout fits inside every window: the play button is
        // on screen whatever the shape.
        const Rect play = RectTransform::Of(*s.Find("Play Button"))->ScreenBounds();
        EXPECT_GE(play.x, 0);
        EXPECT_LE(play.x + play.width, static_cast<float>(w));
        EXPECT_GE(play.y, 0);
        EXPECT_LE(play.y + play.height, static_cast<float>(h));
    }
}

// Halfway down the list the rows in view are the middle ones, and rows cut
// by the viewport's edge are clipped (ui_sample_scrolled.png).
TEST(SampleScreen, TheListScrollsAndClipsItsRows) {
    SampleWorld s(true);
    ASSERT_NE(s.root, nullptr);
    if (s.render->headless()) GTEST_SKIP() << "no window could be opened here";
    s.Frames(2);
    ScrollRect* list = s.Find("List")->GetComponent<ScrollRect>();
    ASSERT_NE(list, nullptr);
    // The rows a finger finds going down the middle of the viewport.
    const Rect view = RectTransform::Of(*s.Find("List/Viewport"))->ScreenBounds();
    auto rowsInView = [&] {
        std::set<std::string> rows;
        for (float y = view.y; y < view.y + view.height; y += 8) {
            GameObject* hit = s.ui->RaycastTop({view.Center().x, y});
            if (hit && hit->name().starts_with("Item ")) rows.insert(hit->name());
        }
        return rows;
    };
    const std::set<std::string> atTop = rowsInView();
    EXPECT_TRUE(atTop.count("Item 1") && atTop.count("Item 6") && !atTop.count("Item 9"));
    list->SetNormalizedPosition({0, 0.5f});
    s.Frames(2);
    const std::set<std::string> halfway = rowsInView();
    EXPECT_TRUE(halfway.count("Item 15") && !halfway.count("Item 1") && !halfway.count("Item 30"));
    EXPECT_TRUE(s.render->CaptureToPng(testsupport::BuildDir() / "ui_sample_scrolled.png"));
}

struct Pixels {
    SDL_Surface* s;
    explicit Pixels(SDL_Renderer* r) : s(ScreenCapture::ReadPixels(r)) {}
    ~Pixels() {
        if (s) SDL_FreeSurface(s);
    }
    // Channels at a screen point (origin bottom-left).
    SDL_Color At(Vec2 p) const {
        const int x = static_cast<int>(p.x), y = s->h - 1 - static_cast<int>(p.y);
        const Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_Color c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

// The first paint tints pictures while drawing; once the tints are steady
// they are baked into the pictures. Both must look the same.
TEST(SampleScreen, BakedTintsLookLikeModulatedOnes) {
    SampleWorld s(true);
    ASSERT_NE(s.root, nullptr);
    if (s.render->headless()) GTEST_SKIP() << "no window could be opened here";
    s.render->DrawScene();
    Pixels first(s.render->sdlRenderer());
    s.render->DrawScene();
    s.render->DrawScene();
    Pixels later(s.render->sdlRenderer());
    ASSERT_TRUE(first.s && later.s);
    int worst = 0;
    for (int y = 0; y < first.s->h; ++y) {
        for (int x = 0; x < first.s->w; ++x) {
            const SDL_Color a = first.At({static_cast<float>(x), static_cast<float>(y)});
            const SDL_Color b = later.At({static_cast<float>(x), static_cast<float>(y)});
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    }
    EXPECT_LE(worst, 2);

    // And the screen shows what it says: a green button, a yellow title word.
    const SDL_Color button = later.At(s.CentreOf("Play Button") + Vec2{-120, 0});
    EXPECT_GT(button.g, 150);
    EXPECT_LT(button.r, 100);
    const Rect title = RectTransform::Of(*s.Find("Title"))->ScreenBounds();
    bool yellow = false;
    for (float x = title.x; x < title.x + 300 && !yellow; x += 1) {
        const SDL_Color c = later.At({x, title.Center().y});
        yellow = c.r > 230 && c.g > 170 && c.b < 100;
    }
    EXPECT_TRUE(yellow);
}

}  // namespace

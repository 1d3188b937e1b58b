// UI canvas costs per frame.
//
// LayoutAndRaycast300: a 300-element screen (a header, 74 list rows of a
// row image with a button, an icon, a label and a price, a few panels) laid out from scratch and
// hit-tested at three points, as every frame does before routing touches.
// Budget: 0.2 ms.
//
// DrawListUnchangedLabels: building the drawing of 100 labels that did not
// change; "rasterised" must stay 0 per frame (the text cache). Compare with
// DrawListChangingLabel, where one label's text changes every frame.
//
// PaintSampleScreen: the sample screen drawn by the software renderer at
// 1280x720 (the whole scene pass: layout, drawing list and the SDL drawing,
// flushed but not presented).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SampleScreen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasteriser.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Adds a child of parent with its RectTransform already placed, and returns the object rather than
// the transform so that callers can chain AddComponent onto it. Both screen builders below go
// through it. The world owns the object; the reference is only borrowed.
GameObject& Rect(World& w, GameObject& parent, const std::string& name, Vec2 aMin, Vec2 aMax, Vec2 pos,
                 Vec2 size) {
    GameObject& go = w.CreateGameObject(name, &parent.transform());
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(aMin, aMax);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return go;
}

// Builds the whole screen in its constructor, so a benchmark only has to declare one before its
// timed loop. The ui pointer refers to a service held by world and is valid only as long as this
// struct lives.
struct Screen300 {
    World world;
    UiSystem* ui = nullptr;
    size_t elements = 0;

    Screen300() {
        Log::SetConsoleEnabled(false);
        ui = &world.AddService<UiSystem>(world, UiSettings{engine::Assets::DefaultRoot()});
        GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        canvas.AddComponent<GraphicRaycaster>();
        GameObject& header = Rect(world, canvas, "Header", {0, 1}, {1, 1}, {0, -40}, {0, 80});
        header.AddComponent<Image>();
        Rect(world, header, "Title", {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<Text>().SetText("Tienda");
        GameObject& list = Rect(world, canvas, "List", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {600, 560});
        list.AddComponent<Image>();
        list.AddComponent<RectMask>();
        // Content starts with no height of its own; fitContent leaves that to the layout group.
        // The 74 rows of 64 units need at least 4736, far more than the 560 of the list, so most
        // rows lie outside the mask.
        GameObject& content = Rect(world, list, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
        content.AddComponent<LayoutGroup>().fitContent = true;
        ScrollRect& scroll = list.AddComponent<ScrollRect>();
        scroll.content = RectTransform::Of(content);
        // Each pass adds four objects: the row, its icon, its label and its price. That makes 296,
        // and with the canvas, header, title, list and content the screen comes to 301.
        for (int i = 0; i < 74; ++i) {
            // The row gets a height of 64 but a zero width and position, because the LayoutGroup
            // on its parent arranges it.
            GameObject& row =
                Rect(world, content, "Row" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 64});
            row.AddComponent<Image>();
            row.AddComponent<Button>();
            Rect(world, row, "Icon", {0, 0.5f}, {0, 0.5f}, {40, 0}, {44, 44}).AddComponent<Image>();
            Rect(world, row, "Label", {0, 0}, {1, 1}, {40, 0}, {-80, 0})
                .AddComponent<Text>()
                .SetText("Fila " + std::to_string(i));
            Rect(world, row, "Price", {1, 0.5f}, {1, 0.5f}, {-50, 0}, {80, 40})
                .AddComponent<Text>()
                .SetText("100");
        }
        elements = world.objectCount();
        // One full frame before any timing, so first-frame work stays out of the measured loop.
        world.Tick(1.0f / 60);
    }
};

void BM_LayoutAndRaycast300(benchmark::State& state) {
    Screen300 s;
    const Vec2 points[] = {{640, 360}, {400, 650}, {1200, 40}};
    for (auto _ : state) {
        // Layout has to come first, since the raycasts test against the rectangles it produces.
        // One iteration is therefore one layout and three raycasts.
        s.ui->UpdateLayout();
        for (const Vec2& p : points) benchmark::DoNotOptimize(s.ui->RaycastTop(p));
    }
    // Reported beside the time, so a result can be read against the size of the screen that
    // produced it.
    state.counters["elements"] = static_cast<double>(s.elements);
    state.counters["graphics"] = static_cast<double>(s.ui->nodes().size());
}
BENCHMARK(BM_LayoutAndRaycast300)->Unit(benchmark::kMicrosecond);

// A grid of 100 labels shared by the two draw list benchmarks. The draw list is kept here and
// passed to every build, and it is declared after world so that it is destroyed first.
struct Labels {
    World world;
    UiSystem* ui = nullptr;
    std::vector<Text*> labels;
    UiDrawList list;
    Labels() {
        Log::SetConsoleEnabled(false);
        ui = &world.AddService<UiSystem>(world, UiSettings{engine::Assets::DefaultRoot()});
        GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        // Five columns by twenty rows. The row uses integer division before the cast: label 7 is
        // in column 2, row 1, at x 540 and y 64. Steps of 220 and 34 against a size of 200 by 30
        // keep neighbours from overlapping.
        for (int i = 0; i < 100; ++i) {
            GameObject& go =
                Rect(world, canvas, "L" + std::to_string(i), {0, 0}, {0, 0},
                     {100.0f + static_cast<float>(i % 5) * 220, 30.0f + static_cast<float>(i / 5) * 34},
                     {200, 30});
            Text& t = go.AddComponent<Text>();
            t.SetText("Etiqueta número " + std::to_string(i) + " · ¡ñandú!");
            t.SetFontSize(22);
            labels.push_back(&t);
        }
        // A first build outside the timing, so every label's text has been rasterised before the
        // benchmarks read their starting count.
        ui->BuildDrawList(list);
    }
};

void BM_DrawListUnchangedLabels(benchmark::State& state) {
    Labels l;
    // The warm-up build has already raised the count, so only the difference from here is
    // reported, divided by the number of iterations.
    const auto before = l.ui->textRasteriser().rasterisedCount();
    for (auto _ : state) l.ui->BuildDrawList(l.list);
    state.counters["rasterised"] =
        benchmark::Counter(static_cast<double>(l.ui->textRasteriser().rasterisedCount() - before),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawListUnchangedLabels)->Unit(benchmark::kMicrosecond);

void BM_DrawListChangingLabel(benchmark::State& state) {
    Labels l;
    const auto before = l.ui->textRasteriser().rasterisedCount();
    int n = 0;
    for (auto _ : state) {
        // The growing number makes every text new, so the cache cannot answer from an earlier
        // frame; the other 99 labels stay as they were. SetText is inside the timing too.
        l.labels[0]->SetText("Puntos: " + std::to_string(++n));
        l.ui->BuildDrawList(l.list);
    }
    state.counters["rasterised"] =
        benchmark::Counter(static_cast<double>(l.ui->textRasteriser().rasterisedCount() - before),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawListChangingLabel)->Unit(benchmark::kMicrosecond);

void BM_PaintSampleScreen(benchmark::State& state) {
    // Set before the render service is created, because SDL reads the driver hint when its video
    // system starts. No display is needed then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Log::SetConsoleEnabled(false);
    World world;
    RenderSettings rs;
    // Headless is off because this benchmark needs a real renderer to draw with; the window stays
    // hidden, and the software renderer keeps the GPU out of the result.
    rs.headless = false;
    rs.assetRoot = engine::Assets::DefaultRoot();
    rs.forceSoftware = true;
    rs.hidden = true;
    RenderService& render = world.AddService<RenderService>(rs);
    world.AddService<Assets>(world, engine::Assets::DefaultRoot());
    world.AddService<UiSystem>(world, UiSettings{engine::Assets::DefaultRoot()});
    // Asks the service what it ended up as, not what was requested, so a run without a renderer is
    // reported as an error instead of timing empty draws. The screen is built only if that first
    // check passes.
    if (render.headless() || !BuildSampleScreen(world)) {
        state.SkipWithError("no window or no sample screen");
        return;
    }
    world.Tick(1.0f / 60);
    for (auto _ : state) {
        // The world is not ticked inside the loop, so each iteration paints the same scene.
        render.DrawScene();
        // Batched drawing only runs at a present or flush: run it here.
        SDL_RenderFlush(render.sdlRenderer());
    }
}
BENCHMARK(BM_PaintSampleScreen)->Unit(benchmark::kMillisecond);

}  // namespace

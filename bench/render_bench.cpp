// Drawing costs with the software renderer at 1280 x 720: many sprites, a
// round's view, the art's start-up rasterisation, and the visibility pass.
// Run under a virtual display (xvfb-run -a build/bench_render) or with no
// display at all (SDL then draws offscreen); the numbers are per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

RenderSettings Window(bool headless = false) {
    RenderSettings s;
    s.headless = headless;
    s.assetRoot = HOPRUN_DEFAULT_ASSET_DIR;
    s.width = 1280;
    s.height = 720;
    s.forceSoftware = true;
    s.highDpi = false;
    // Shown under a real or virtual display so presenting costs what it costs.
    const char* display = std::getenv("DISPLAY");
    s.hidden = !(display && *display);
    return s;
}

Camera& AddCamera(World& world, float x = 0) {
    GameObject& go = world.CreateGameObject("LevelCam");
    go.transform().SetPosition({x, 2.8125f, -10});
    Camera& camera = go.AddComponent<Camera>();
    camera.orthographicSize = 2.8125f;  // 128 output pixels per unit at 720 px
    return camera;
}

// 2,000 alpha-blended sprites of 32 x 32 px spread over the view.
void AddSprites(World& world, int count, float cameraX = 0) {
    Random& random = world.random();
    random.SetSeed(7);
    for (int i = 0; i < count; ++i) {
        GameObject& go = world.CreateGameObject("Coin");
        go.transform().SetPosition({cameraX + random.Range(-4.9f, 4.9f), random.Range(0.1f, 5.5f), 0});
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite = Sprite("Art/Pickups/coin", {}, {}, 256);  // 64 art px drawn as 32 output px
        r.sortingOrder = i % 7;
    }
}

std::vector<Sprite> StarterSet() {
    std::vector<Sprite> sprites;
    for (const char* part :
         {"tail", "arm_back", "leg_back", "leg_front", "body", "arm_front", "ear_left", "ear_right", "head",
          "eyes_round", "pupil", "eyes_shine", "eyes_closed", "mouth_smile"})
        sprites.emplace_back(std::string("Art/Characters/Cat/") + part);
    for (const char* layer : {"far", "mid", "near"})
        sprites.emplace_back(std::string("Art/Backgrounds/Home/") + layer);
    for (const char* file : {"platform_static", "platform_moving", "platform_blink", "platform_blink_off",
                             "platform_crumble", "platform_crumble_piece_1", "platform_crumble_piece_2",
                             "platform_crumble_piece_3", "platform_explode"})
        sprites.emplace_back(std::string("Art/Platforms/Home/") + file);
    sprites.emplace_back("Art/Pickups/coin");
    return sprites;
}

// A round's view: three scrolling layers, a row of platforms, pickups and
// two figures of 13 parts each.
void AddRoundView(World& world, Camera& camera) {
    const float x = camera.transform().position().x;
    const char* layers[] = {"far", "mid", "near"};
    for (int i = 0; i < 3; ++i) {
        GameObject& go = world.CreateGameObject(layers[i], &camera.transform());
        go.transform().SetLocalPosition({-5, 2.8125f, 20});
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite = Sprite(std::string("Art/Backgrounds/Home/") + layers[i]);
        r.sortingLayerName = "Background";
        r.sortingOrder = i;
        r.material().SetTextureOffset("_MainTex", {x * 0.01f * static_cast<float>(i + 1), 0});
    }
    for (int column = -6; column <= 6; ++column) {
        for (int row = 0; row < 3; ++row) {
            GameObject& go = world.CreateGameObject("Platform");
            go.transform().SetPosition(
                {x + static_cast<float>(column), 1.2f + static_cast<float>(row) * 1.4f, 0});
            auto& r = go.AddComponent<SpriteRenderer>();
            r.sprite = Sprite("Art/Platforms/Home/platform_static");
            r.sortingLayerName = "Platforms";
            if (column % 3 == 0) {
                GameObject& coin = world.CreateGameObject("Coin");
                coin.transform().SetPosition(
                    {x + static_cast<float>(column), 1.6f + static_cast<float>(row) * 1.4f, 0});
                coin.AddComponent<SpriteRenderer>().sprite = Sprite("Art/Pickups/coin");
            }
        }
    }
    for (float fx : {-1.0f, 2.0f}) {
        GameObject& figure = world.CreateGameObject("Figure");
        figure.transform().SetPosition({x + fx, 1.2f, 0});
        int order = 0;
        for (const Sprite& s : StarterSet()) {
            if (s.path.str().find("Characters") == std::string::npos) continue;
            GameObject& part = world.CreateGameObject("Part", &figure.transform());
            part.transform().SetLocalPosition({0, 0.6f, 0});
            auto& r = part.AddComponent<SpriteRenderer>();
            r.sprite = s;
            r.sortingLayerName = "Characters";
            r.sortingOrder = order++;
            r.SetSharedMaterial(world.GetService<RenderService>()->materials().Get("Body"));
        }
    }
}

// Frames per second of wall-clock time (the benchmarks use real time).
void ReportFps(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

static void BM_Draw2000Sprites(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    RenderService& render = world.AddService<RenderService>(Window());
    AddCamera(world);
    AddSprites(world, 2000);
    world.Tick(1.0f / 60);  // rasterise once
    for (auto _ : state) {
        render.DrawScene();
        render.Present();
    }
    state.counters["pieces"] = render.lastStats().items;
    ReportFps(state);
}
BENCHMARK(BM_Draw2000Sprites)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same without presenting. SDL batches draw calls and runs them when the
// frame is presented, so this is only the engine's own share: culling,
// collecting, sorting and queueing.
static void BM_Queue2000Sprites(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    RenderService& render = world.AddService<RenderService>(Window());
    AddCamera(world);
    AddSprites(world, 2000);
    world.Tick(1.0f / 60);
    for (auto _ : state) render.DrawScene();
    ReportFps(state);
}
BENCHMARK(BM_Queue2000Sprites)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

static void BM_DrawRoundView(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    RenderService& render = world.AddService<RenderService>(Window());
    Camera& camera = AddCamera(world, 13.3f);
    AddRoundView(world, camera);
    world.Tick(1.0f / 60);
    for (auto _ : state) world.Tick(1.0f / 60);  // visibility, draw, present
    state.counters["pieces"] = render.lastStats().items;
    ReportFps(state);
}
BENCHMARK(BM_DrawRoundView)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Start-up: every starter picture rasterised at the 1280 x 720 size and
// made into a texture, from an empty cache.
static void BM_RasteriseStarterSet(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    RenderService& render = world.AddService<RenderService>(Window());
    AddCamera(world);
    const std::vector<Sprite> sprites = StarterSet();
    int ready = 0;
    for (auto _ : state) {
        render.textures()->Clear();
        ready = render.Preload(sprites);
    }
    state.counters["pictures"] = ready;
}
BENCHMARK(BM_RasteriseStarterSet)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The per-frame visibility pass for 2,000 renderers, headless.
static void BM_Visibility2000(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    RenderService& render = world.AddService<RenderService>(Window(true));
    AddCamera(world);
    AddSprites(world, 2000, 3);
    render.UpdateVisibility();
    for (auto _ : state) render.UpdateVisibility();
}
BENCHMARK(BM_Visibility2000)->Unit(benchmark::kMicrosecond);

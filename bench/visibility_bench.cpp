// The per-frame visibility pass (OnBecameVisible / OnBecameInvisible against
// the cameras) over a scene the size of a round, headless: 500 sprites along
// 250 columns of level (one in ten a moving platform), 30 skeletal figures
// (the ones in view animate, as SkeletonAnimation does) and two cameras
// following the run. Only the pass itself is timed (manual time, in
// microseconds per frame); the frame's moves are made outside the clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/SkeletonJson.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

constexpr int kSprites = 500;
constexpr int kFigures = 30;
constexpr float kLevelLength = 250;  // columns (world units)
// The level camera's speed: a brisk run, in units per frame at 60 Hz.
constexpr float kCameraStep = 0.06f;

std::shared_ptr<const SkeletonData> PlayerData() {
    std::ifstream in(Assets::DefaultRoot() / "Skeletons/player.json");
    std::stringstream text;
    text << in.rdbuf();
    return SkeletonJson::Parse(text.str(), "Skeletons/player.json").data;
}

struct RoundScene {
    World world;
    RenderService* render = nullptr;
    Camera* level = nullptr;
    Camera* ahead = nullptr;
    std::vector<GameObject*> movers;
    std::vector<float> moverHome;
    std::vector<SkeletonAnimation*> figures;
    long frame = 0;

    bool Build() {
        Log::SetConsoleEnabled(false);
        RenderSettings settings;
        settings.headless = true;
        settings.assetRoot = Assets::DefaultRoot();
        render = &world.AddService<RenderService>(settings);

        GameObject& cam = world.CreateGameObject("LevelCam");
        cam.transform().SetPosition({0, 2.8125f, -10});
        level = &cam.AddComponent<Camera>();
        level->orthographicSize = 2.8125f;
        // A second, wider view a little ahead of the run.
        GameObject& cam2 = world.CreateGameObject("AheadCam");
        cam2.transform().SetPosition({6, 2.8125f, -10});
        ahead = &cam2.AddComponent<Camera>();
        ahead->orthographicSize = 5;
        ahead->depth = 1;

        // Scrolling backgrounds ride on the level camera.
        for (const char* layer : {"far", "mid", "near"}) {
            GameObject& go = world.CreateGameObject(layer, &cam.transform());
            go.transform().SetLocalPosition({-5, 0, 20});
            go.AddComponent<SpriteRenderer>().sprite = Sprite(std::string("Art/Backgrounds/Home/") + layer);
        }

        Random& random = world.random();
        random.SetSeed(11);
        for (int i = 0; i < kSprites - 3; ++i) {
            const bool coin = i % 3 == 0;
            GameObject& go = world.CreateGameObject(coin ? "Coin" : "Platform");
            const float x = random.Range(-20.0f, kLevelLength);
            go.transform().SetPosition({x, random.Range(0.0f, 5.0f), 0});
            go.AddComponent<SpriteRenderer>().sprite =
                Sprite(coin ? "Art/Pickups/coin" : "Art/Platforms/Home/platform_static");
            if (i % 10 == 1) {
                movers.push_back(&go);
                moverHome.push_back(x);
            }
        }

        auto data = PlayerData();
        if (!data) return false;
        for (int i = 0; i < kFigures; ++i) {
            GameObject& go = world.CreateGameObject("Figure");
            go.transform().SetPosition({random.Range(-10.0f, kLevelLength), 1.2f, 0});
            auto& animation = go.AddComponent<SkeletonAnimation>();
            animation.SetSkeletonData(data);
            go.AddComponent<SkeletonRenderer>();
            animation.skeleton()->SetSkin("Species/Cat_White");
            animation.skeleton()->SetSlotsToSetupPose();
            animation.skeleton()->UpdateWorldTransform();
            figures.push_back(&animation);
        }
        render->UpdateVisibility();
        return true;
    }

    // What a round's frame changes: the cameras run on (there and back
    // along the level), moving platforms slide, figures in view re-pose.
    void Advance() {
        ++frame;
        const float span = kLevelLength - 20;
        const float t = std::fmod(static_cast<float>(frame) * kCameraStep, 2 * span);
        const float x = t < span ? t : 2 * span - t;
        level->transform().SetPosition({x, 2.8125f, -10});
        ahead->transform().SetPosition({x + 6, 2.8125f, -10});
        const float phase = static_cast<float>(frame) / 60.0f;
        for (size_t i = 0; i < movers.size(); ++i) {
            Vec3 p = movers[i]->transform().position();
            p.x = moverHome[i] + std::sin(phase + static_cast<float>(i)) * 1.5f;
            movers[i]->transform().SetPosition(p);
        }
        for (SkeletonAnimation* figure : figures) {
            const auto* renderer = figure->gameObject().GetComponent<SkeletonRenderer>();
            if (renderer && renderer->isVisible()) figure->skeleton()->UpdateWorldTransform();
        }
    }
};

double TimePass(RenderService& render) {
    const auto t0 = std::chrono::steady_clock::now();
    render.UpdateVisibility();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

// A running round's frame.
static void BM_VisibilityRoundFrame(benchmark::State& state) {
    RoundScene scene;
    if (!scene.Build()) {
        state.SkipWithError("player skeleton did not load");
        return;
    }
    double looked = 0;
    for (auto _ : state) {
        scene.Advance();
        state.SetIterationTime(TimePass(*scene.render));
        looked += static_cast<double>(scene.render->visibilityLookedAt());
    }
    state.counters["renderers"] = static_cast<double>(scene.render->rendererCount());
    // Renderers the pass looked at, per frame.
    state.counters["looked"] = benchmark::Counter(looked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VisibilityRoundFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same scene with nothing moving (a paused round under a menu).
static void BM_VisibilityStillFrame(benchmark::State& state) {
    RoundScene scene;
    if (!scene.Build()) {
        state.SkipWithError("player skeleton did not load");
        return;
    }
    scene.Advance();
    scene.render->UpdateVisibility();
    for (auto _ : state) state.SetIterationTime(TimePass(*scene.render));
}
BENCHMARK(BM_VisibilityStillFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

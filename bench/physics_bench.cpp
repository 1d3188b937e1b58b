// Cost of the physics in a round: a level of 1,500 static platform colliders
// with 50 bodies the game moves by setting positions (the character, enemies,
// projectiles), some of them resting on platforms or inside triggers.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr int kPlatforms = 1500;
constexpr int kMovers = 50;
constexpr int kPlatformLayer = 2;
constexpr int kPlayerLayer = 1;
constexpr int kObstacleLayer = 6;

struct Contacts : ComponentT<Contacts> {
    int count = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++count; }
    void OnTriggerExit2D(Collider2D&) override { ++count; }
    void OnCollisionEnter2D(const Collision2D&) override { ++count; }
    void OnCollisionExit2D(const Collision2D&) override { ++count; }
};

// One platform per column, heights in a repeating pattern; every tenth one
// carries an obstacle trigger.
float PlatformTop(int column) {
    return static_cast<float>((column * 7) % 5) * 0.5f;
}

struct Level {
    World world;
    PhysicsWorld& physics;
    std::vector<GameObject*> movers;
    std::vector<Vec2> homes;
    int frame = 0;

    Level() : physics(world.AddService<PhysicsWorld>()) {
        physics.layers().SetLayerName(kPlatformLayer, "Platform");
        physics.layers().IgnoreLayerCollision(kPlatformLayer, kPlatformLayer);
        // As the kit manager lays a level out: 50 kits under one root, each
        // kit placed after its platforms were made, 30 columns per kit.
        GameObject& root = world.CreateGameObject("Level");
        int made = 0;
        GameObject* kit = nullptr;
        int kitStart = 0;
        auto placeKit = [&] {
            if (kit) kit->transform().SetPosition({static_cast<float>(kitStart), 0, 0});
        };
        for (int column = 0; made < kPlatforms; ++column) {
            if (column % 30 == 0) {
                placeKit();
                kit = &world.CreateGameObject("Kit", &root.transform());
                kitStart = column;
            }
            const float x = static_cast<float>(column - kitStart);
            GameObject& platform = world.CreateGameObject("Platform", &kit->transform());
            platform.SetLayer(kPlatformLayer);
            platform.SetTag("Platform");
            platform.transform().SetLocalPosition({x, PlatformTop(column) - 0.25f, 0});
            platform.AddComponent<BoxCollider2D>().SetSize({0.9f, 0.5f});
            ++made;
            if (column % 10 == 0 && made < kPlatforms) {
                GameObject& spike = world.CreateGameObject("Spike", &kit->transform());
                spike.SetLayer(kObstacleLayer);
                spike.transform().SetLocalPosition({x, PlatformTop(column) + 0.3f, 0});
                auto& box = spike.AddComponent<BoxCollider2D>();
                box.SetSize({0.3f, 0.3f});
                box.SetIsTrigger(true);
                ++made;
            }
        }
        placeKit();
        // Movers spread over the first 50 columns, standing on their platform.
        for (int i = 0; i < kMovers; ++i) {
            const int column = i * 3;
            GameObject& go = world.CreateGameObject("Mover");
            go.SetLayer(kPlayerLayer);
            const Vec2 home{static_cast<float>(column), PlatformTop(column) + 0.5f};
            go.transform().SetPosition(Vec3(home));
            auto& rb = go.AddComponent<Rigidbody2D>();
            rb.bodyType = RigidbodyType2D::Kinematic;
            if (i % 5 == 0) {
                go.AddComponent<CircleCollider2D>().SetRadius(0.2f);
            } else {
                go.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 1.0f});
            }
            go.AddComponent<Contacts>();
            movers.push_back(&go);
            homes.push_back(home);
        }
        world.Tick(0.02f);
    }

    // The game's per-step work on its bodies: set positions (bobbing and
    // sliding by up to half a column, so contacts begin and end).
    void MoveBodies() {
        ++frame;
        for (size_t i = 0; i < movers.size(); ++i) {
            const float phase = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            const Vec2 p = homes[i] + Vec2{0.5f * std::sin(phase), 0.3f * std::sin(phase * 1.7f)};
            movers[i]->transform().SetPosition(Vec3(p));
        }
    }
};

}  // namespace

// The budgeted case: one step, one hop-probe ray cast, one circle overlap.
static void BM_StepRayOverlap(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Level level;
    const LayerMask platforms = LayerMask::Layer(kPlatformLayer);
    for (auto _ : state) {
        level.MoveBodies();
        level.world.Simulate(0.02f);
        const Vec2 at = level.movers[0]->transform().position().xy();
        auto hit = level.physics.Raycast({at.x + 1, at.y + 2}, {0, -1}, 10000, platforms);
        benchmark::DoNotOptimize(hit);
        Collider2D* found = level.physics.OverlapCircle({at.x + 1, at.y}, 0.3f, platforms);
        benchmark::DoNotOptimize(found);
    }
    int contacts = 0;
    for (GameObject* m : level.movers) contacts += m->GetComponent<Contacts>()->count;
    state.counters["box2d_bodies"] = level.physics.simulationBodyCount();
    state.counters["touching_pairs"] = level.physics.touchingPairCount();
    state.counters["callbacks_per_step"] = static_cast<double>(contacts) / static_cast<double>(level.frame);
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_StepRayOverlap)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The step alone.
static void BM_Step(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.MoveBodies();
        level.world.Simulate(0.02f);
    }
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Queries in a still level: what each ray cast and overlap costs by itself
// (each brings the 1,550 colliders up to date first).
static void BM_Raycast(benchmark::State& state) {
    Level level;
    const LayerMask platforms = LayerMask::Layer(kPlatformLayer);
    float x = 0;
    for (auto _ : state) {
        x = x >= 100 ? 0 : x + 1;
        auto hit = level.physics.Raycast({x, 4}, {0, -1}, 10000, platforms);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_OverlapCircle(benchmark::State& state) {
    Level level;
    float x = 0;
    for (auto _ : state) {
        x = x >= 100 ? 0 : x + 1;
        Collider2D* found = level.physics.OverlapCircle({x, PlatformTop(static_cast<int>(x))}, 0.3f);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_OverlapCircle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Animator cost per frame with 500 animated objects, the way level elements
// and screens use them: looping clips moving, scaling and tinting a child
// with an event per pass; one-shot clips that have finished; and animators
// switched between states by triggers every few frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

struct Tint : ComponentT<Tint> {
    float alpha = 1;
    Color color;
    std::string_view TypeName() const override { return "Tint"; }
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property != "alpha") return false;
        alpha = value;
        return true;
    }
    bool SetAnimatedColor(std::string_view property, const Color& value) override {
        if (property != "color") return false;
        color = value;
        return true;
    }
};

struct Counter : ComponentT<Counter> {
    int count = 0;
    void Awake() override {
        RegisterInvokable("Beat", [this] { ++count; });
    }
};

const char* kController = R"({
  "parameters": [{"name": "Hit", "type": "trigger"}],
  "clips": {
    "Bob": {"duration": 1, "loop": true,
      "tracks": [
        {"path": "Art", "property": "localPosition.y", "curve": [[0, 0, 0, 2], [0.5, 0.25, 0, 0], [1, 0, -2, 0]]},
        {"path": "Art", "property": "localScale", "keys": [[0, 1, 1], [0.5, 1.1, 0.9], [1, 1, 1]]},
        {"path": "Art", "component": "Tint", "property": "alpha", "keys": [[0, 1], [0.5, 0.6], [1, 1]]},
        {"path": "Art", "component": "Tint", "property": "color", "keys": [[0, 1, 1, 1, 1], [1, 1, 0.8, 0.8, 1]]}
      ],
      "events": [{"time": 0.5, "function": "Beat"}]},
    "Pop": {"duration": 0.2,
      "tracks": [
        {"path": "Art", "property": "localScale", "keys": [[0, 1, 1], [0.1, 1.3, 1.3], [0.2, 1, 1]]},
        {"path": "Art", "component": "Tint", "property": "alpha", "keys": [[0, 1], [0.2, 0.5]]}
      ]}
  },
  "layers": [{"defaultState": "Bob", "states": [
    {"name": "Bob", "clip": "Bob", "transitions": [{"to": "Pop", "trigger": "Hit"}]},
    {"name": "Pop", "clip": "Pop", "transitions": [{"to": "Bob", "exitTime": 1}]},
    {"name": "Done", "clip": "Pop"}
  ]}]
})";

struct Scene {
    World world;
    std::vector<Animator*> animators;
    explicit Scene(int count) {
        Log::SetConsoleEnabled(false);
        world.AddService<AnimatorSystem>();
        auto controller = AnimatorControllerLoader::FromText(kController, "bench");
        for (int i = 0; i < count; ++i) {
            GameObject& root = world.CreateGameObject("Element");
            GameObject& art = world.CreateGameObject("Art", &root.transform());
            art.AddComponent<Tint>();
            root.AddComponent<Counter>();
            Animator& a = root.AddComponent<Animator>(controller);
            // Spread the elements over the loop as the level's phase offsets do.
            a.Play("Bob", 0, static_cast<float>(i) / static_cast<float>(count));
            animators.push_back(&a);
        }
        world.Tick(1.0f / 60);
    }
};

void BM_AnimatorsLooping(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.world.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsLooping)->Arg(500)->Unit(benchmark::kMicrosecond);

// One-shot clips past their end: the steady state of most screens and
// pickups.
void BM_AnimatorsFinished(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (Animator* a : scene.animators) a->Play("Done", 0, 1);
    scene.world.Tick(1.0f / 60);
    for (auto _ : state) scene.world.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsFinished)->Arg(500)->Unit(benchmark::kMicrosecond);

// A tenth of the animators hit by a trigger every frame.
void BM_AnimatorsTriggered(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    size_t next = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < scene.animators.size() / 10; ++k) {
            scene.animators[next]->SetTrigger("Hit");
            next = (next + 1) % scene.animators.size();
        }
        scene.world.Tick(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsTriggered)->Arg(500)->Unit(benchmark::kMicrosecond);

// The frame without animators, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
    Scene scene(0);
    for (auto _ : state) scene.world.Tick(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

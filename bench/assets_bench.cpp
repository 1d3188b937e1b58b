// Template costs: building a 30-object level piece from its template (budget
// 100 µs), parsing that template, and for comparison copying a built tree.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Its fields take in a number of each kind, a string, a colour and a handle to another object, so
// building a plank exercises each of those conversions plus a reference between objects.
struct BenchPlatform : ComponentT<BenchPlatform> {
    HOPRUN_COMPONENT("BenchPlatform")
    float width = 1;
    int points = 0;
    std::string label;
    Color tint;
    Handle<GameObject> next;
};
struct BenchPickup : ComponentT<BenchPickup> {
    HOPRUN_COMPONENT("BenchPickup")
    int value = 1;
    Vec2 bob;
    // Typed to a component, unlike the platform's own GameObject handle, yet the template fills
    // both with an object path; here ".." names the plank that carries the coin.
    Handle<BenchPlatform> platform;
};

// The names given here are the keys KitJson writes, so a renamed field has to change in both
// places. Each Fixture calls this again, so the same types are registered repeatedly within one
// process.
void Register() {
    ComponentRegistry::Register<BenchPlatform>()
        .Field("width", &BenchPlatform::width)
        .Field("points", &BenchPlatform::points)
        .Field("label", &BenchPlatform::label)
        .Field("tint", &BenchPlatform::tint)
        .Field("next", &BenchPlatform::next);
    ComponentRegistry::Register<BenchPickup>()
        .Field("value", &BenchPickup::value)
        .Field("bob", &BenchPickup::bob)
        .Field("platform", &BenchPickup::platform);
}

// A kit: root, 9 platforms each carrying 2 pickups -> 1 + 9 + 18 = 28, plus
// 2 markers = 30 objects, 29 components, 27 references.
std::string KitJson() {
    // Built with append only: g++ 12 at -O3 warns falsely on "literal" + std::string.
    std::string j =
        R"({"name": "Kit", "components": [{"type": "BenchPlatform", "label": "root", "next": "P0"}],
                        "children": [{"name": "Start"}, {"name": "End"})";
    // Each pass opens with a comma because Start and End already stand in the children array.
    // Planks sit 3 units apart, from x = 0 for P0 to x = 24 for P8.
    for (int p = 0; p < 9; ++p) {
        j += R"(, {"name": "P)";
        j += std::to_string(p);
        j += R"(", "transform": {"position": [)";
        j += std::to_string(p * 3);
        j += R"(, 1]}, "components": [{"type": "BenchPlatform", "width": 2.5, "points": 10,
                   "label": "plank", "tint": "#80C0FF", "next": ")";
        // Paths start at the object holding the component, so a sibling needs "../": P0 points to
        // "../P1", and P8, having no successor, points to "../End".
        if (p < 8) {
            j += "../P";
            j += std::to_string(p + 1);
        } else {
            j += "../End";
        }
        j += R"("}], "children": [)";
        for (int c = 0; c < 2; ++c) {
            if (c) j += ",";
            j += R"({"name": "Coin)";
            j += std::to_string(c);
            j += R"(", "transform": {"position": [0, 1]},
                     "components": [{"type": "BenchPickup", "value": 5, "bob": [0, 0.2], "platform": ".."}]})";
        }
        j += "]}";
    }
    j += "]}";
    return j;
}

// The world is declared first because the assets service is created in it and held only by
// reference.
struct Fixture {
    World world;
    Assets& assets;
    std::shared_ptr<const Template> kit;
    Fixture() : assets(world.AddService<Assets>(world)) {
        Log::SetConsoleEnabled(false);
        // Comes before parsing, since the template names these component types.
        Register();
        kit = assets.ParseTemplate(KitJson(), "bench/Kit");
    }
};

void BM_InstantiateTemplate30(benchmark::State& state) {
    Fixture f;
    // Guards the fixed "objects" counter below and the null dereference in the loop.
    if (!f.kit || f.kit->objectCount() != 30) {
        state.SkipWithError("kit template did not parse to 30 objects");
        return;
    }
    std::vector<GameObject*> made;
    made.reserve(256);
    for (auto _ : state) {
        made.push_back(f.assets.Instantiate(*f.kit));
        // Teardown runs untimed, once per 256 copies, which bounds live objects at 256 * 30 = 7680
        // and keeps pauses rare. The vector's reserved capacity survives clear(), so push_back
        // never reallocates while timed.
        if (made.size() == 256) {
            state.PauseTiming();
            for (GameObject* go : made) f.world.Destroy(*go);
            f.world.FlushDestroyed();
            made.clear();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = 30;
}
BENCHMARK(BM_InstantiateTemplate30)->Unit(benchmark::kMicrosecond);

// Copying an already built tree through World::Instantiate, for comparison.
void BM_CopyBuiltTree30(benchmark::State& state) {
    Fixture f;
    // Kept out of the batch list, so the source outlives every cleanup.
    GameObject* original = f.assets.Instantiate(*f.kit);
    std::vector<GameObject*> made;
    made.reserve(256);
    for (auto _ : state) {
        made.push_back(f.world.Instantiate(*original));
        if (made.size() == 256) {
            state.PauseTiming();
            for (GameObject* go : made) f.world.Destroy(*go);
            f.world.FlushDestroyed();
            made.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CopyBuiltTree30)->Unit(benchmark::kMicrosecond);

void BM_ParseTemplate30(benchmark::State& state) {
    Fixture f;
    // Built once outside the loop, so string assembly is not timed.
    const std::string json = KitJson();
    for (auto _ : state) benchmark::DoNotOptimize(f.assets.ParseTemplate(json, "bench/Kit"));
}
BENCHMARK(BM_ParseTemplate30)->Unit(benchmark::kMicrosecond);

}  // namespace

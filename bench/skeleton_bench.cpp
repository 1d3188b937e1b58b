// Skeletal figures: assembling the player's look from eight named skins, as
// the costume system does at every round start and costume change (budget:
// median <= 1 ms), and one figure's per-frame animation update and pose.
//
// The shipped player figure has the starter skins; four more costume skins
// (clothes, hair, accessory, weapon) are added to a copy of its data so the
// assembly runs over eight skins of realistic size.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/skeleton/AnimationState.h"
#include "engine/anim/skeleton/Skeleton.h"
#include "engine/anim/skeleton/SkeletonJson.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace {

std::shared_ptr<const engine::SkeletonData> PlayerWithCostumes() {
    engine::Log::SetConsoleEnabled(false);
    std::ifstream in(engine::Assets::DefaultRoot() / "Skeletons/player.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return nullptr;
    auto part = [](const char* sprite) {
        return nlohmann::json{
            {"sprite", sprite}, {"width", 0.5}, {"height", 0.5}, {"material", "Player_Hair"}};
    };
    doc["skins"].push_back(
        {{"name", "Clothes/Bench"}, {"attachments", {{"clothes", {{"clothes", part("Art/Bench/shirt")}}}}}});
    doc["skins"].push_back(
        {{"name", "Hair/Bench"}, {"attachments", {{"hair", {{"hair", part("Art/Bench/hair")}}}}}});
    doc["skins"].push_back(
        {{"name", "Accessories/Bench"}, {"attachments", {{"hat", {{"hat", part("Art/Bench/hat")}}}}}});
    doc["skins"].push_back(
        {{"name", "Weapons/Bench"}, {"attachments", {{"weapon", {{"weapon", part("Art/Bench/stick")}}}}}});
    auto result = engine::SkeletonJson::Parse(doc.dump(), "Skeletons/player.json");
    return result.data;
}

const std::vector<std::string> kWorn = {
    "Base",          "Species/Cat_White", "Eyes/Round",        "Mouth/Cat_None",
    "Clothes/Bench", "Hair/Bench",        "Accessories/Bench", "Weapons/Bench"};

// Everything the look rebuild does: a new live skin, each named skin found
// and added in order, the skin set, slots reset and the state applied.
void BM_AssembleSkinFromEightSkins(benchmark::State& bench) {
    auto data = PlayerWithCostumes();
    if (!data) {
        bench.SkipWithError("player skeleton did not load");
        return;
    }
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    state.SetAnimation(0, "Idle", true);
    for (auto _ : bench) {
        auto live = std::make_shared<engine::Skin>("Live Skin");
        for (const auto& name : kWorn) {
            if (auto skin = data->FindSkin(name)) live->AddSkin(*skin);
        }
        skeleton.SetSkin(live);
        skeleton.SetSlotsToSetupPose();
        state.Apply(skeleton);
        for (size_t i = 0; i < skeleton.slots().size(); ++i) {
            benchmark::DoNotOptimize(skeleton.GetSlotAttachment(static_cast<int>(i)));
        }
    }
}
BENCHMARK(BM_AssembleSkinFromEightSkins)->Unit(benchmark::kMicrosecond);

// One visible figure's frame: advance track 0, pose the bones, world poses.
void BM_AnimateFigureOneFrame(benchmark::State& bench) {
    auto data = PlayerWithCostumes();
    if (!data) {
        bench.SkipWithError("player skeleton did not load");
        return;
    }
    engine::Skeleton skeleton(data);
    skeleton.SetSkin("Species/Cat_White");
    engine::AnimationState state(data);
    state.SetAnimation(0, "Idle", true);
    for (auto _ : bench) {
        state.Update(1 / 60.0f);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        benchmark::DoNotOptimize(skeleton.bones().back().world);
    }
}
BENCHMARK(BM_AnimateFigureOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Asynchronous loads parse on the worker thread and finish only on the main
// thread, at the start of a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AssetTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace assettest;

namespace {

// Builds one root with the given number of children, each carrying a Gadget whose target ".." is
// the root. BigTemplate(400) therefore holds 401 objects and 400 references to resolve.
std::string BigTemplate(int children) {
    std::string json = R"({"name": "Big", "children": [)";
    for (int i = 0; i < children; ++i) {
        if (i) json += ",";
        json += R"({"name": "Part)" + std::to_string(i) +
                R"(", "components": [{"type": "Gadget", "count": 1, "target": ".."}]})";
    }
    return json + "]}";
}

// Waits (without running frames) until the worker has finished parsing.
void WaitForWorker(const LoadHandle& handle, std::vector<float>* samples = nullptr) {
    // The deadline ends the wait without reporting a failure, so reaching 0.9 is for the caller to
    // check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (handle.progress() < 0.9f && std::chrono::steady_clock::now() < deadline) {
        // Progress is read a second time here, so the last sample may already be 0.9.
        if (samples) samples->push_back(handle.progress());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Give the worker time to publish; without frames the load must stay open.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

TEST(AsyncLoad, ProgressRisesAndTheLoadFinishesOnlyAtAFrameStart) {
    AssetWorld w;
    w.Write("Big.json", BigTemplate(400));
    auto handle = w.assets.LoadTemplateAsync("Big");
    EXPECT_FALSE(handle->isDone());

    std::vector<float> samples;
    WaitForWorker(*handle, &samples);
    // A fast worker may leave no samples or one, and then there is nothing to compare.
    for (size_t i = 1; i < samples.size(); ++i) EXPECT_LE(samples[i - 1], samples[i]) << "progress went back";
    // Parsed, but not finished until the main thread picks it up.
    EXPECT_FLOAT_EQ(handle->progress(), 0.9f);
    EXPECT_FALSE(handle->isDone());
    EXPECT_EQ(handle->result(), nullptr);

    TickUntilDone(w.world, *handle);
    ASSERT_TRUE(handle->isDone());
    EXPECT_FLOAT_EQ(handle->progress(), 1.0f);
    EXPECT_TRUE(handle->succeeded());
    ASSERT_NE(handle->result(), nullptr);
    // The root counts too: 400 children plus one.
    EXPECT_EQ(handle->result()->objectCount(), 401u);
    EXPECT_EQ(handle->result(), w.assets.LoadTemplate("Big"));  // it went into the shared cache

    GameObject* big = w.assets.Instantiate(handle->result());
    EXPECT_EQ(big->transform().childCount(), 400);
    // The last child's ".." must lead to this instance, which shows that references are resolved
    // per copy instead of pointing into the template.
    EXPECT_EQ(big->transform().GetChild(399)->gameObject().GetComponent<Gadget>()->target.Get(), big);
}

TEST(AsyncLoad, FailuresFinishWithTheirProblems) {
    AssetWorld w;
    w.Write("Bad.json", R"({"components": [{"type": "Mover", "speed": "quick"}]})");
    // Opened before the loads start so that it can catch whatever they log.
    LogCapture log;
    auto broken = w.assets.LoadTemplateAsync("Bad");
    auto missing = w.assets.LoadTemplateAsync("Nowhere");
    auto refused = w.assets.LoadTemplateAsync("/etc/passwd");
    // Loads share the world's frames, so ticking for the first handle may finish the others too;
    // their turns then return at once.
    for (auto* h : {broken.get(), missing.get(), refused.get()}) TickUntilDone(w.world, *h);

    // A refused path still yields a handle that completes with errors, so callers handle it like a
    // missing or badly written file.
    for (auto* h : {broken.get(), missing.get(), refused.get()}) {
        SCOPED_TRACE(h->path());
        ASSERT_TRUE(h->isDone());
        EXPECT_FALSE(h->succeeded());
        EXPECT_EQ(h->result(), nullptr);
        EXPECT_FLOAT_EQ(h->progress(), 1.0f);
        ASSERT_FALSE(h->errors().empty());
    }
    EXPECT_EQ(broken->errors()[0].ToString(), "assets/Bad.json: /components/0/speed: expected a number");
    EXPECT_EQ(missing->errors()[0].ToString(), "assets/Nowhere.json: /: no such template file");
    EXPECT_NE(refused->errors()[0].problem.find("absolute"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "assets/Bad.json: /components/0/speed: expected a number"));
}

TEST(AsyncLoad, SceneLoadsBuildTheSceneOnTheMainThread) {
    AssetWorld w;
    std::string roots;
    for (int i = 0; i < 50; ++i)
        roots += std::string(i ? "," : "") + R"({"name": "Thing)" + std::to_string(i) + R"("})";
    w.Write("Scenes/Field.json", R"({"roots": [)" + roots + "]}");
    // Belongs to no scene file, yet the switch must clear it away like any other object not marked
    // to stay.
    w.world.CreateGameObject("OldScene");

    auto handle = w.assets.LoadSceneAsync("Field");
    WaitForWorker(*handle);
    EXPECT_FALSE(handle->isDone());
    EXPECT_EQ(w.world.FindByPath("Thing0"), nullptr);  // nothing built off the main thread
    EXPECT_NE(w.world.FindByPath("OldScene"), nullptr);

    // The load finishes at the start of a frame and destruction takes effect at its end, so the
    // finishing tick also removes OldScene.
    TickUntilDone(w.world, *handle);
    ASSERT_TRUE(handle->isDone());
    EXPECT_TRUE(handle->succeeded());
    EXPECT_FLOAT_EQ(handle->progress(), 1.0f);
    EXPECT_NE(w.world.FindByPath("Thing49"), nullptr);
    EXPECT_EQ(w.world.FindByPath("OldScene"), nullptr);
    EXPECT_EQ(w.assets.activeSceneName(), "Field");
}

TEST(AsyncLoad, DestroyingTheServiceWithLoadsInFlightIsSafe) {
    auto w = std::make_unique<AssetWorld>();
    w->Write("Big.json", BigTemplate(200));
    std::vector<std::shared_ptr<LoadHandle>> handles;
    // No frame runs between these calls and the reset, so none of the eight loads can finish.
    for (int i = 0; i < 8; ++i) handles.push_back(w->assets.LoadTemplateAsync("Big"));
    w.reset();  // the worker stops; handles outlive the service
    for (auto& h : handles) EXPECT_FALSE(h->isDone());
}

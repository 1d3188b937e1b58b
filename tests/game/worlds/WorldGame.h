#pragma once
// The worlds' tests run on a whole headless game on the real assets, with a
// save of its own: frames at 60 a second, seconds of game time, and kit or
// figure templates placed where a test wants them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "support/HeadlessGame.h"

namespace worldtest {

inline constexpr float kFrame = 1.0f / 60.0f;

class WorldGame : public ::testing::Test {
protected:
    // `label` names the data folder; `seed` seeds the game's random source.
    WorldGame(const char* label, std::uint64_t seed) : m_dataDir(label), m_seed(seed) {}

    void SetUp() override {
        m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), m_seed);
        ASSERT_TRUE(m_app->Init());
    }
    void TearDown() override { m_app.reset(); }

    engine::World& world() { return m_app->world(); }
    engine::Assets& assets() { return *world().GetService<engine::Assets>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Tick(kFrame);
    }
    void Seconds(float s) {
        const double until = world().time().timeAsDouble() + s;
        while (world().time().timeAsDouble() < until) world().Tick(kFrame);
    }
    engine::GameObject& Place(const std::string& path, engine::Vec3 at) {
        engine::GameObject* root = assets().Instantiate(*assets().LoadTemplate(path), at);
        EXPECT_NE(root, nullptr) << path;
        return *root;
    }

    testsupport::TempDataDir m_dataDir;
    std::uint64_t m_seed;
    std::unique_ptr<app::GameApp> m_app;
};

}  // namespace worldtest

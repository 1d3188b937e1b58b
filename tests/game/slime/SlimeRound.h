#pragma once
// A headless game on the real assets with a fresh save in a temporary data
// folder, the real game scene (its slime included) and the home level: a
// round as a new player starts it, straight from loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/core/World.h"
#include "support/HeadlessGame.h"

namespace game {
class Character;
class Slime;
}  // namespace game

namespace slimetest {

inline constexpr float kFrame = 1.0f / 60.0f;

class SlimeRound : public ::testing::Test {
protected:
    void TearDown() override;

    // A new game whose save has `weapon` equipped, in a round on the home
    // level: the character stands bound on the start kit, the level is laid.
    // Null (with a test failure) when the round could not start.
    game::Character* StartRound(const std::string& weapon = "Melee_Stick");

    engine::World& world() { return m_app->world(); }
    game::Slime& slime();
    void Frames(int count, float seconds = kFrame);
    template <typename Pred>
    int FramesUntil(Pred done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return limit;
    }
    // A hop from where the character stands, played to its landing.
    void Hop(game::Character& c);
    // The lowest height the level camera shows.
    float ViewBottom() const;

    int roundsOver = 0;

private:
    testsupport::TempDataDir m_dataDir{"slime"};
    std::unique_ptr<app::GameApp> m_app;
};

}  // namespace slimetest

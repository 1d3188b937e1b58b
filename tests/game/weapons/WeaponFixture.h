#pragma once
// A headless game on the real assets (the real GameApp, a fresh save in a
// temporary data folder) for the weapons and the shield: a character from
// its template on a row of real platforms, carrying the weapon the save
// names, with hand-built enemies, spikes and pickups in front of it.
// Columns are 1 unit apart; the play height is y = 50. Each step is one
// frame of one fixed step (0.02 s).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/level/RoundStats.h"
#include "support/HeadlessGame.h"

namespace engine::audio {
class NullAudioBackend;
}

namespace game {
class Character;
class Enemy;
class Obstacle;
class Pickup;
}  // namespace game

namespace weapontest {

inline constexpr float kPlayHeight = 50.0f;
inline constexpr float kStep = 0.02f;

class WeaponFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return m_app->world(); }
    // The round's counters of this game.
    game::RoundStats& stats();
    float Now() { return world().time().time(); }

    // The save's equipped weapon for the next character.
    void Equip(std::string_view weaponTemplate);
    // Platforms in columns 0..columns-1 and the character standing on
    // column 0, alive past its grace period, with time past every cooldown.
    game::Character& Standing(int columns = 6);

    // A live enemy of `health` whose 0.5 x 0.8 body stands on the surface at
    // column `x` (tag "Enemy", layer Enemy, solid collider).
    game::Enemy& AddEnemy(float x, int health, float y = kPlayHeight);
    // A trigger obstacle (tag "Obstacle", layer Obstacle) centred at `at`.
    game::Obstacle& AddSpike(engine::Vec2 at, bool ground, bool floating);
    // A pickup from its kit template at `at`.
    game::Pickup& AddPickup(const char* templatePath, engine::Vec2 at);
    // A static platform (the real template) with its surface at `top`.
    engine::GameObject& AddPlatform(engine::Vec2 top);

    void Steps(int count);
    // Steps until `seconds` of game time have passed (rounded to whole steps).
    void Wait(float seconds);
    template <typename Pred>
    int StepUntil(Pred done, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Steps(1);
        }
        return limit;
    }
    template <typename Pred>
    bool StepUntilLoaded(Pred done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Steps(1);
        }
        return true;
    }

    // Counts the attack animations the character's figure starts from now
    // on: call Watch each step, read attackAnimsStarted.
    struct AttackAnimWatch {
        const void* last = nullptr;
        int attackAnimsStarted = 0;
    };
    void Watch(game::Character& c, AttackAnimWatch& watch);

    engine::audio::NullAudioBackend& sound();
    int Plays(std::string_view item);

private:
    testsupport::TempDataDir m_dataDir{"weapons"};
    std::unique_ptr<app::GameApp> m_app;
};

}  // namespace weapontest

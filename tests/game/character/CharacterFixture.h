#pragma once
// A headless game (the real GameApp, the real assets) with a camera over a
// row of columns, for driving the character through its hops, falls and
// deaths step by step.
//
// Static, crumbling and exploding platforms come from the level's platform
// templates; moving ones are built here the way the kits build them (a
// 0.9 x 0.22 collider with its top at the pivot, tagged "Platform" on the
// Platform layer, with the platform art so they see themselves on screen).
// Columns are 1 unit apart; the round's play height is y = 50.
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
class AudioSystem;
}  // namespace engine::audio

namespace game {
class Character;
class PlatformMovement;
class PlatformVanisher;
enum class VanishType;
enum class PlatformDirection;
}  // namespace game

namespace charactertest {

inline constexpr float kPlayHeight = 50.0f;

class CharacterFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return m_app->world(); }
    app::GameApp& app() { return *m_app; }
    // The round's counters of this game.
    game::RoundStats& stats();

    // The character from its template at `feet`, bound at the next step.
    game::Character& SpawnCharacter(engine::Vec3 feet);
    // The real platform templates (Kits/Platforms/Home), walking surface at `top`.
    engine::GameObject& FromTemplate(const char* path, engine::Vec2 top);
    // A static platform whose walking surface is at `top`.
    engine::GameObject& AddPlatform(engine::Vec2 top);
    // A platform sliding `distance` units from `top` (up or right) and back,
    // `speed` loops per second along a straight line.
    game::PlatformMovement& AddMovingPlatform(engine::Vec2 top, game::PlatformDirection direction,
                                              float distance, float speed);
    // A crumbling or exploding platform (the real templates, with their
    // countdown set to `timeToVanish`).
    game::PlatformVanisher& AddVanishingPlatform(engine::Vec2 top, game::VanishType type, float timeToVanish);

    // Frames of exactly one fixed step each (0.02 s).
    void Steps(int count);
    // Steps until `done` holds or `limit` steps have run; the steps taken.
    template <typename Pred>
    int StepUntil(Pred done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Steps(1);
        }
        return limit;
    }
    // For waits on asynchronous loads, whose worker runs on real time: steps
    // until `done` or until 30 s have passed.
    template <typename Pred>
    bool StepUntilLoaded(Pred done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Steps(1);
        }
        return true;
    }

    engine::audio::AudioSystem& audio();
    engine::audio::NullAudioBackend& sound();
    // Plays of `item` recorded since the last ClearSounds.
    int Plays(std::string_view item);
    void ClearSounds();

    // Keeps every test platform in view.
    engine::GameObject* camera = nullptr;

private:
    engine::GameObject& PlatformObject(engine::Vec2 top, const char* art);

    testsupport::TempDataDir m_dataDir{"character"};
    std::unique_ptr<app::GameApp> m_app;
};

}  // namespace charactertest

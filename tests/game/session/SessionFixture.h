#pragma once
// A headless game on the real assets (the real GameApp with its services,
// a fresh save in a temporary data folder) for the session's tests: rounds
// from the game scene, or hand-built rows of platforms.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "support/HeadlessGame.h"

namespace engine {
class ScriptedInputSource;
namespace audio {
class NullAudioBackend;
}
}  // namespace engine

namespace game {
class Character;
class PlatformVanisher;
class Round;
class SaveGame;
class Session;
enum class VanishType;
}  // namespace game

namespace sessiontest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kPlatformLayer = 2;  // "Platform" in Physics/layers.json

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override { StartApp(); }
    void TearDown() override;

    // (Re)starts the game; `tutorialStage` is stored as the tutorial
    // progress before anything reads it.
    void StartApp(std::uint64_t seed = 7, int tutorialStage = 0);
    // A new game on the data folder the last one used (its save kept).
    void RestartOnTheSameData(std::uint64_t seed = 7);

    engine::World& world() { return m_app->world(); }
    app::GameApp& app() { return *m_app; }
    engine::ScriptedInputSource& input();
    engine::audio::NullAudioBackend& sound();
    // The game's own services of this world.
    game::Session& session();
    game::Round& round();
    game::SaveGame& saveGame();

    // Loads Scenes/Game (its objects wake at once).
    void LoadGameScene();
    // Takes the screens out of the loaded game scene (their switcher leaves
    // the session at once), for the rounds that end without them.
    void RemoveScreens();
    void Frames(int count, float seconds = kFrame);
    template <typename Pred>
    int FramesUntil(Pred done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return limit;
    }
    // For waits on asynchronous loads: their worker thread runs on real time,
    // so a frame count alone gives up too early on a loaded machine. Frames
    // run until `done` or until 30 s have passed.
    template <typename Pred>
    bool FramesUntilLoaded(Pred done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Frames(1);
        }
        return true;
    }

    // Hand-built rows: a static platform with its walking surface at `top`.
    engine::GameObject& AddPlatform(engine::Vec2 top);
    game::PlatformVanisher& AddVanishingPlatform(engine::Vec2 top, game::VanishType type);
    // The character from its template with its feet at `feet`, bound at the
    // next step.
    game::Character& SpawnCharacter(engine::Vec3 feet);
    // A camera over the hand-built rows, and the round's hop controls.
    void AddRowCameraAndControls(engine::Vec3 cameraAt);

private:
    testsupport::TempDataDir m_dataDir{"session"};
    std::unique_ptr<app::GameApp> m_app;
};

}  // namespace sessiontest

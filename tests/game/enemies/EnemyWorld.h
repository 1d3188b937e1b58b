#pragma once
// A small world for the enemy tests: physics with the game's layers,
// headless drawing with a camera over the play area (visibility callbacks
// are real), animators, a silent sound system that records what was played,
// an effects pool serving thrown projectiles and coins, and an asset folder
// of its own holding the heart icon and those two effect templates.
// Platforms, enemies and the character are built in code the way their
// templates build them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../level/TemplateField.h"
#include "app/ComponentRegistration.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/particles/ParticleLibrary.h"
#include "game/character/Character.h"
#include "game/level/AttackTrigger.h"
#include "game/level/Enemy.h"
#include "game/level/PlatformElement.h"
#include "game/level/Round.h"
#include "game/session/GameServices.h"
#include "services/FXMaster.h"
#include "support/TestSupport.h"

namespace enemytest {

inline constexpr int kPlayerLayer = 1;
inline constexpr int kPlatformLayer = 2;
inline constexpr int kGroundLayer = 3;
inline constexpr int kEnemyLayer = 4;
inline constexpr int kEnemySensorLayer = 5;
inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kPlayHeight = 50.0f;

inline const char* kSounds = R"({
  "sampleRate": 8000,
  "categories": [{"name": "SFX"}, {"name": "SFX_Player"}, {"name": "VO"}, {"name": "MUS"}],
  "sfxPresets": {"blip": {"wave": "square", "hz": 440, "attack": 0, "sustain": 0.05, "decay": 0},
                 "long": {"wave": "square", "hz": 220, "attack": 0, "sustain": 3, "decay": 0}},
  "items": [
    {"name": "SFX_Block_Bomb_Fuse", "category": "SFX", "sfx": {"preset": "long"}},
    {"name": "SFX_Block_Bomb_Explo", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Enemy_Exploder_VO", "category": "VO", "sfx": {"preset": "blip"}},
    {"name": "SFX_Enemy_Disappear", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Player_Attack_Swing", "category": "SFX_Player", "sfx": {"preset": "blip"}},
    {"name": "SFX_Player_Impact_Gen", "category": "SFX_Player", "sfx": {"preset": "blip"}},
    {"name": "SFX_Player_Death_Gen", "category": "SFX_Player", "sfx": {"preset": "blip"}},
    {"name": "SFX_Player_Jump", "category": "SFX_Player", "sfx": {"preset": "blip"}},
    {"name": "SFX_Player_Land", "category": "SFX_Player", "sfx": {"preset": "blip"}},
    {"name": "VO_AxeThrower_Exert", "category": "VO", "sfx": {"preset": "blip"}},
    {"name": "VO_AxeThrower_Die", "category": "VO", "sfx": {"preset": "blip"}},
    {"name": "VO_UFO_Exert", "category": "VO", "sfx": {"preset": "blip"}},
    {"name": "VO_Skunk_Exert", "category": "VO", "sfx": {"preset": "blip"}},
    {"name": "VO_Snake_Exert", "category": "VO", "sfx": {"preset": "blip"}},
    {"name": "SFX_Enemy_Hop", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Enemy_Jump", "category": "SFX", "sfx": {"preset": "blip"}}
  ]
})";

// The heart icon (an animator with the trigger "Off"), a thrown axe, a coin
// and the character's shield and weapon, written into the world's own asset
// folder.
inline void WriteTestAssets(const std::filesystem::path& root, bool withHeart) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "Enemies");
    fs::create_directories(root / "Anim");
    fs::create_directories(root / "Test");
    fs::create_directories(root / "Characters" / "WeaponsAndShields");
    std::ofstream(root / "Characters" / "WeaponsAndShields" / "DefaultShield.json")
        << R"({"name": "DefaultShield", "components": [{"type": "Shield"}]})";
    // The save's default weapon: a stick striking a 0.5 circle one column ahead.
    std::ofstream(root / "Characters" / "WeaponsAndShields" / "Melee_Stick.json")
        << R"({"name": "Melee_Stick",
      "components": [{"type": "Weapon", "weaponAttackPivot": "Pivot", "enemyLayer": ["Enemy"],
                      "weaponAttackRadius": 0.5}],
      "children": [{"name": "Pivot", "transform": {"position": [0.9, 0.5, 0]}}]})";
    std::ofstream(root / "Anim" / "TestHeart.json") << R"({
      "parameters": [{"name": "On", "type": "trigger"}, {"name": "Off", "type": "trigger"}],
      "clips": {"Full": {"duration": 0, "tracks": []}, "Empty": {"duration": 0, "tracks": []}},
      "layers": [{"name": "Base", "defaultState": "On",
                  "states": [{"name": "On", "clip": "Full"}, {"name": "Off", "clip": "Empty"}],
                  "anyState": [{"to": "On", "trigger": "On"}, {"to": "Off", "trigger": "Off"}]}]})";
    if (withHeart) {
        std::ofstream(root / "Enemies" / "EnemyHeart.json")
            << R"({"name": "EnemyHeart", "components": [{"type": "Animator", "controller": "Anim/TestHeart"}]})";
    }
    std::ofstream(root / "Test" / "Axe.json")
        << R"({"name": "Axe", "components": [{"type": "EnemyProjectile"}]})";
    std::ofstream(root / "Test" / "Coin.json") << R"({"name": "Coin", "components": []})";
}

class EnemyWorld {
public:
    engine::World world;
    engine::PhysicsWorld& physics;
    engine::RenderService& render;
    engine::audio::AudioSystem& audio;
    engine::audio::NullAudioBackend& backend;
    std::filesystem::path assetRoot;
    engine::Assets* assets = nullptr;
    engine::GameObject* cameraObject = nullptr;
    services::FXMaster* fx = nullptr;

    // Which asset folder the world reads: its own small one (with or without
    // the heart icon), or the game's.
    enum class Content { Own, OwnWithoutHeart, Game };

    explicit EnemyWorld(Content content = Content::Own)
        : physics(world.AddService<engine::PhysicsWorld>(Layers())),
          render(world.AddService<engine::RenderService>(HeadlessRender())),
          audio(world.AddService<engine::audio::AudioSystem>(world.random())),
          backend(static_cast<engine::audio::NullAudioBackend&>(audio.Backend())) {
        app::RegisterAllComponents();
        game::AddGameServices(world, nullptr);
        static int serial = 0;
        assetRoot = std::filesystem::temp_directory_path() /
                    ("hoprun_enemy_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(assetRoot);
        WriteTestAssets(assetRoot, content == Content::Own);
        const std::filesystem::path root = content == Content::Game ? testsupport::AssetDir() : assetRoot;
        assets = &world.AddService<engine::Assets>(world, root);
        world.AddService<engine::AnimatorSystem>(root);
        world.AddService<engine::SkeletonLibrary>(testsupport::AssetDir());
        world.AddService<engine::ParticleLibrary>(testsupport::AssetDir());
        auto parsed = engine::audio::AudioCatalogue::Parse(kSounds, "enemy test sounds");
        EXPECT_TRUE(parsed.catalogue) << parsed.error;
        if (parsed.catalogue) audio.LoadCatalogue(*parsed.catalogue);
        engine::audio::Audio::SetCurrent(&audio);

        // The view of a round: ten columns across, five and a half high.
        cameraObject = &world.CreateGameObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({2, kPlayHeight + 1.5f, -10});
        cameraObject->AddComponent<engine::Camera>().orthographicSize = 2.8125f;

        // What the session controller lends the round: its ground layers.
        round().groundLayer =
            engine::LayerMask::Layer(kPlatformLayer) | engine::LayerMask::Layer(kGroundLayer);

        engine::GameObject& fxHolder = world.CreateGameObject("FXMaster");
        fxHolder.SetActive(false);
        fx = &fxHolder.AddComponent<services::FXMaster>();
        fx->pools.push_back(Pool(services::FXTypes::DefaultProjectile, "Test/Axe"));
        fx->pools.push_back(Pool(services::FXTypes::Coin, "Test/Coin"));
        fxHolder.SetActive(true);
        fx->BuildPools();
    }
    ~EnemyWorld() {
        engine::audio::Audio::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(assetRoot, ignored);
    }
    EnemyWorld(const EnemyWorld&) = delete;
    EnemyWorld& operator=(const EnemyWorld&) = delete;

    static services::FXPool Pool(services::FXTypes type, const char* path) {
        services::FXPool pool;
        pool.fXType = type;
        pool.templateRef = engine::AssetRef<engine::Template>(path);
        pool.poolSize = 10;
        return pool;
    }
    static engine::PhysicsLayers Layers() {
        return engine::PhysicsLayers::LoadFromFile(testsupport::AssetDir() / "Physics" / "layers.json");
    }
    static engine::RenderSettings HeadlessRender() {
        engine::RenderSettings s;
        s.headless = true;
        s.assetRoot = testsupport::AssetDir();
        return s;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(kFrame);
    }
    // Frames until the game clock has passed `seconds` more.
    void Seconds(float seconds) {
        const double until = world.time().timeAsDouble() + seconds;
        while (world.time().timeAsDouble() < until) world.Tick(kFrame);
    }
    double Clock() const { return world.time().timeAsDouble(); }
    game::Round& round() const { return *game::Round::Of(world); }
    game::RoundStats& stats() const { return round().stats; }
    // Frames until `done` holds or `limit` frames have run; the frames taken.
    template <typename Pred>
    int StepUntil(Pred done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return limit;
    }

    // A platform as the kit templates make it: its walking surface at `top`.
    engine::GameObject& Platform(const std::string& name, engine::Vec3 top) {
        engine::GameObject& go = world.CreateGameObject(name);
        go.SetTag("Platform");
        go.SetLayer(kPlatformLayer);
        go.transform().SetPosition(top);
        auto& sprite = go.AddComponent<engine::SpriteRenderer>();
        sprite.sprite.path = "Art/Platforms/Home/platform_static";
        sprite.sortingLayerName = "Platforms";
        auto& box = go.AddComponent<engine::BoxCollider2D>();
        box.SetSize({0.9f, 0.22f});
        box.SetOffset({0, -0.11f});
        go.AddComponent<game::PlatformElement>();
        return go;
    }

    // The character as its template makes it, standing at `feet`, past its
    // first tenth of a second, with `hearts` to lose.
    game::Character& Character(engine::Vec3 feet, int hearts = 3) {
        engine::GameObject& go = world.CreateGameObject("Character");
        go.SetActive(false);
        go.SetTag("Player");
        go.SetLayer(kPlayerLayer);
        go.transform().SetPosition(feet);
        auto& body = go.AddComponent<engine::Rigidbody2D>();
        body.bodyType = engine::RigidbodyType2D::Kinematic;
        body.gravityScale = 0;
        body.freezeRotation = true;
        auto& capsule = go.AddComponent<engine::CapsuleCollider2D>();
        capsule.SetSize({0.5f, 1.0f});
        capsule.SetOffset({0, 0.5f});
        auto& c = go.AddComponent<game::Character>();
        c.hopCurve = engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
        c.hopHeight = 0.75f;
        c.platformLayers = engine::LayerMask::Layer(kPlatformLayer);
        leveltest::SetTemplateField(c, "maxHealth", hearts);
        go.SetActive(true);
        Frames(10);
        EXPECT_EQ(c.currentHealth(), hearts);
        EXPECT_GT(c.timeAlive(), game::Character::kGracePeriod);
        return c;
    }

    // An enemy of kind T at `at` with a picture, tagged "Enemy", set up by
    // `setUp` before it wakes (as a template would). With `range` > 0 it
    // gets an attack range of that half-width around its origin.
    template <typename T, typename SetUp>
    T& Enemy(const std::string& name, engine::Vec3 at, float range, SetUp setUp) {
        engine::GameObject& go = world.CreateGameObject(name);
        go.SetActive(false);
        go.SetTag("Enemy");
        go.SetLayer(kEnemyLayer);
        go.transform().SetPosition(at);
        auto& sprite = go.AddComponent<engine::SpriteRenderer>();
        sprite.sprite.path = "Art/Platforms/Home/platform_static";
        auto& enemy = go.AddComponent<T>();
        if (range > 0) {
            engine::GameObject& zone = world.CreateGameObject(name + " Range", &go.transform());
            zone.SetLayer(kEnemySensorLayer);
            auto& box = zone.AddComponent<engine::BoxCollider2D>();
            box.SetIsTrigger(true);
            box.SetSize({2 * range, 2.0f});
            auto& trigger = zone.AddComponent<game::AttackTrigger>();
            trigger.enemy = &enemy;
            if constexpr (requires { enemy.attackTrigger; }) enemy.attackTrigger = &trigger;
        }
        setUp(enemy);
        go.SetActive(true);
        return enemy;
    }

    // Sounds started, oldest first.
    int PlayCount(std::string_view item) const { return backend.StartCount(item); }
};

}  // namespace enemytest

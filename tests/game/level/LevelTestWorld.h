#pragma once
// A small world for the platform and kit tests: physics with the game's
// layers, headless drawing with a camera over the play area (so visibility
// callbacks are real), animators, and a silent sound system that records
// what was played. Platforms and the character are built in code the way
// their templates build them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TemplateField.h"
#include "app/ComponentRegistration.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimatorSystem.h"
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
#include "game/character/Character.h"
#include "game/level/PlatformElement.h"
#include "game/level/PlatformMovement.h"
#include "game/level/PlatformVanisher.h"
#include "game/level/Round.h"
#include "game/session/GameServices.h"
#include "support/TestSupport.h"

namespace leveltest {

inline constexpr int kPlayerLayer = 1;
inline constexpr int kPlatformLayer = 2;
inline constexpr int kGroundLayer = 3;
inline constexpr float kFrame = 1.0f / 60.0f;

// Every sound a platform, the character or the portal swap plays: short
// blips, the fuse and the music loops long enough to be "playing".
inline const char* kSounds = R"({
  "sampleRate": 8000,
  "categories": [{"name": "SFX"}, {"name": "SFX_Player"}, {"name": "MUS"}],
  "sfxPresets": {"blip": {"wave": "square", "hz": 440, "attack": 0, "sustain": 0.05, "decay": 0},
                 "long": {"wave": "square", "hz": 220, "attack": 0, "sustain": 3, "decay": 0}},
  "items": [
    {"name": "SFX_Block_Vanish_Reappear", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Block_Vanish_Disappear", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Block_Crumble_Land", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Block_Bomb_Fuse", "category": "SFX", "sfx": {"preset": "long"}},
    {"name": "SFX_Block_Bomb_Explo", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Block_Move_Start", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Block_Move_Stop", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Pickup_TimeWarp_Enter", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Pickup_TimeWarp_Exit", "category": "SFX", "sfx": {"preset": "blip"}},
    {"name": "SFX_Player_Jump", "category": "SFX_Player", "sfx": {"preset": "blip"}},
    {"name": "SFX_Player_Land", "category": "SFX_Player", "sfx": {"preset": "blip"}},
    {"name": "SFX_Player_Death_Gen", "category": "SFX_Player", "sfx": {"preset": "blip"}},
    {"name": "SFX_Player_Impact_Gen", "category": "SFX_Player", "sfx": {"preset": "blip"}},
    {"name": "MUS_Sting_PlayerDeath", "category": "MUS", "sfx": {"preset": "blip"}},
    {"name": "MUS_Gameplay_Lp", "category": "MUS", "loop": true, "sfx": {"preset": "long"}},
    {"name": "MUS_Sting_TumoHuge_Start", "category": "MUS", "sfx": {"preset": "long"}},
    {"name": "MUS_Sting_TumoHuge_Loop", "category": "MUS", "loop": true, "sfx": {"preset": "long"}}
  ]
})";

class LevelTestWorld {
public:
    engine::World world;
    engine::PhysicsWorld& physics;
    engine::RenderService& render;
    engine::audio::AudioSystem& audio;
    engine::audio::NullAudioBackend& backend;
    engine::Camera* camera = nullptr;

    LevelTestWorld()
        : physics(world.AddService<engine::PhysicsWorld>(Layers())),
          render(world.AddService<engine::RenderService>(HeadlessRender())),
          audio(world.AddService<engine::audio::AudioSystem>(world.random())),
          backend(static_cast<engine::audio::NullAudioBackend&>(audio.Backend())) {
        world.AddService<engine::AnimatorSystem>(testsupport::AssetDir());
        auto parsed = engine::audio::AudioCatalogue::Parse(kSounds, "level test sounds");
        EXPECT_TRUE(parsed.catalogue) << parsed.error;
        if (parsed.catalogue) audio.LoadCatalogue(*parsed.catalogue);
        engine::audio::Audio::SetCurrent(&audio);
        // The view of a round: ten columns across, five and a half high.
        engine::GameObject& cam = world.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({2, 51.5f, -10});
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 2.8125f;
        app::RegisterAllComponents();
        game::AddGameServices(world, nullptr);
        // What the session controller lends the round: its ground layers.
        round().groundLayer =
            engine::LayerMask::Layer(kPlatformLayer) | engine::LayerMask::Layer(kGroundLayer);
    }
    ~LevelTestWorld() { engine::audio::Audio::SetCurrent(nullptr); }
    LevelTestWorld(const LevelTestWorld&) = delete;
    LevelTestWorld& operator=(const LevelTestWorld&) = delete;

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

    // A platform as the kit templates make it: its top edge (the walking
    // surface) at `top`, the 0.9 x 0.22 collider just below it.
    engine::GameObject& Platform(const std::string& name, engine::Vec3 top,
                                 std::string_view art = "platform_static") {
        engine::GameObject& go = world.CreateGameObject(name);
        go.SetTag("Platform");
        go.SetLayer(kPlatformLayer);
        go.transform().SetPosition(top);
        auto& sprite = go.AddComponent<engine::SpriteRenderer>();
        sprite.sprite.path = "Art/Platforms/Home/" + std::string(art);
        sprite.sortingLayerName = "Platforms";
        auto& box = go.AddComponent<engine::BoxCollider2D>();
        box.SetSize({0.9f, 0.22f});
        box.SetOffset({0, -0.11f});
        go.AddComponent<game::PlatformElement>();
        return go;
    }
    // The vanisher is configured by `setUp` before it wakes, as a template would.
    template <typename SetUp>
    game::PlatformVanisher& Vanisher(engine::GameObject& platform, SetUp setUp) {
        platform.SetActive(false);
        auto& v = platform.AddComponent<game::PlatformVanisher>();
        setUp(v);
        platform.SetActive(true);
        return v;
    }
    template <typename SetUp>
    game::PlatformMovement& Mover(engine::GameObject& platform, SetUp setUp) {
        platform.SetActive(false);
        engine::GameObject& stand = world.CreateGameObject("Stand", &platform.transform());
        auto& m = platform.AddComponent<game::PlatformMovement>();
        m.standingPosition = &stand;
        setUp(m);
        platform.SetActive(true);
        return m;
    }

    // The character as its template makes it, standing at `feet`, with
    // `hearts` when full.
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
        SetTemplateField(c, "maxHealth", hearts);
        go.SetActive(true);
        return c;
    }

    // Sounds started, oldest first.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& call : backend.Calls())
            if (call.kind == engine::audio::BackendCallKind::StartVoice) out.emplace_back(call.Item());
        return out;
    }
    int PlayCount(std::string_view item) const { return backend.StartCount(item); }
};

}  // namespace leveltest

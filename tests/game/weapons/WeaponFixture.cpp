/*
 * Builds a small game for weapon tests and drives it in fixed steps. SetUp creates the headless
 * game, the other methods reach into it through world(), and TearDown destroys it along with the
 * objects they handed out. A test first writes the weapon into the save with Equip, then calls
 * Standing, which makes the character and lets a second of game time pass, and then places its
 * targets with the Add helpers. Wait turns seconds into steps and Steps ticks the world, while
 * Watch and Plays report what a strike showed and how it sounded.
 */
#include "WeaponFixture.h"

#include <cmath>
#include <string>

#include "engine/anim/skeleton/AnimationState.h"
#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/TrackEntry.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/character/Character.h"
#include "game/character/CharacterSkin.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/level/Round.h"
#include "game/progression/SaveGame.h"
#include "support/TestSupport.h"

namespace weapontest {

namespace {
constexpr int kEnemyLayer = 4;     // Physics/layers.json
constexpr int kObstacleLayer = 6;  // Physics/layers.json
}  // namespace

// The data folder belongs to the fixture and not to the game, so a test that calls TearDown and
// SetUp between its cases gets a new game on the same folder.
void WeaponFixture::SetUp() {
    m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), 7);
    ASSERT_TRUE(m_app->Init());

    engine::GameObject& camera = world().CreateGameObject("Test Camera");
    camera.transform().SetPosition({5, kPlayHeight, -10});
    camera.AddComponent<engine::Camera>().orthographicSize = 6;
}

void WeaponFixture::TearDown() {
    m_app.reset();
}

game::RoundStats& WeaponFixture::stats() {
    return game::Round::Of(world())->stats;
}

void WeaponFixture::Equip(std::string_view weaponTemplate) {
    world().GetService<game::SaveGame>()->record().equippedWeapon = std::string(weaponTemplate);
}

engine::GameObject& WeaponFixture::AddPlatform(engine::Vec2 top) {
    auto* assets = world().GetService<engine::Assets>();
    auto templ = assets->LoadTemplate("Kits/Platforms/Home/Static");
    EXPECT_NE(templ, nullptr);
    return *assets->Instantiate(*templ, engine::Vec3{top.x, top.y, 0});
}

game::Character& WeaponFixture::Standing(int columns) {
    // The platforms go in before the character, so there is a surface under column 0 from its
    // first step.
    for (int x = 0; x < columns; ++x) AddPlatform({static_cast<float>(x), kPlayHeight});
    auto* assets = world().GetService<engine::Assets>();
    auto templ = assets->LoadTemplate("Characters/Character");
    EXPECT_NE(templ, nullptr);
    engine::GameObject* object = assets->Instantiate(*templ, engine::Vec3{0, kPlayHeight, 0});
    auto* character = object->GetComponent<game::Character>();
    EXPECT_NE(character, nullptr);
    character->QueuePlatformBind(false);
    // Past the grace period, and past every weapon's and the shield's
    // first cooldown.
    Wait(1.0f);
    return *character;
}

game::Enemy& WeaponFixture::AddEnemy(float x, int health, float y) {
    engine::GameObject& go = world().CreateGameObject("Enemy");
    // Set up while inactive and switched on last, so the enemy goes live with its tag, layer,
    // collider and health already final.
    go.SetActive(false);
    go.SetTag("Enemy");
    go.SetLayer(kEnemyLayer);
    go.transform().SetPosition({x, y, 0});
    auto& box = go.AddComponent<engine::BoxCollider2D>();
    box.SetSize({0.5f, 0.8f});
    // Half the box height, which puts the bottom edge on y: at y = 50 the body spans 50 to 50.8.
    box.SetOffset({0, 0.4f});
    auto& enemy = go.AddComponent<game::Enemy>();
    enemy.health = health;
    enemy.showHearts = false;
    go.SetActive(true);
    return enemy;
}

game::Obstacle& WeaponFixture::AddSpike(engine::Vec2 at, bool ground, bool floating) {
    engine::GameObject& go = world().CreateGameObject("Spike");
    go.SetActive(false);
    go.SetTag("Obstacle");
    go.SetLayer(kObstacleLayer);
    go.transform().SetPosition({at.x, at.y, 0});
    auto& box = go.AddComponent<engine::BoxCollider2D>();
    box.SetSize({0.4f, 0.3f});
    box.SetIsTrigger(true);
    auto& obstacle = go.AddComponent<game::Obstacle>();
    obstacle.isGroundSpike = ground;
    obstacle.isFloatingSpike = floating;
    go.SetActive(true);
    return obstacle;
}

game::Pickup& WeaponFixture::AddPickup(const char* templatePath, engine::Vec2 at) {
    auto* assets = world().GetService<engine::Assets>();
    auto templ = assets->LoadTemplate(templatePath);
    EXPECT_NE(templ, nullptr) << templatePath;
    engine::GameObject* go = assets->Instantiate(*templ, engine::Vec3{at.x, at.y, 0});
    auto* pickup = go->GetComponent<game::Pickup>();
    EXPECT_NE(pickup, nullptr) << templatePath;
    return *pickup;
}

void WeaponFixture::Steps(int count) {
    for (int i = 0; i < count; ++i) world().Tick(kStep);
}

void WeaponFixture::Wait(float seconds) {
    // Rounds to the nearest step, so 0.26 s runs 13 steps and 0.1 s runs 5; less than half a step
    // runs none.
    Steps(static_cast<int>(std::lround(seconds / kStep)));
}

// A start shows as a new entry on track 0 that carries the attack animation's name, so a replay of
// the same animation counts again. Call it once before the attack to record what is already
// playing. An entry that comes and goes between two calls is not seen.
void WeaponFixture::Watch(game::Character& c, AttackAnimWatch& watch) {
    game::CharacterSkin* skin = c.skin.Get();
    engine::SkeletonAnimation* animation = skin != nullptr ? skin->skeletonAnimation.Get() : nullptr;
    engine::AnimationState* state = animation != nullptr ? animation->state() : nullptr;
    ASSERT_NE(state, nullptr) << "the character's figure has no animation state";
    std::shared_ptr<engine::TrackEntry> current = state->GetCurrent(0);
    if (current && current.get() != watch.last && current->animationName() == skin->attackAnimation)
        ++watch.attackAnimsStarted;
    watch.last = current.get();
}

engine::audio::NullAudioBackend& WeaponFixture::sound() {
    // The cast is unchecked and relies on the headless game running on the null backend.
    return static_cast<engine::audio::NullAudioBackend&>(
        world().GetService<engine::audio::AudioSystem>()->Backend());
}

int WeaponFixture::Plays(std::string_view item) {
    return sound().StartCount(item);
}

}  // namespace weapontest

/*
 * Runs a complete game without a window for each test, fills its world with platforms and a
 * character, and advances it one fixed step at a time. Tests place platforms first, then spawn the
 * character, then step, because the character is bound to its platform during a step and not while
 * spawning. Sound goes to a backend that only records calls, which lets Plays count what was heard
 * since ClearSounds. Everything the helpers return lives in the game's world and ends with it in
 * TearDown.
 */
#include "CharacterFixture.h"

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Character.h"
#include "game/level/PlatformElement.h"
#include "game/level/PlatformMovement.h"
#include "game/level/PlatformVanisher.h"
#include "game/level/Round.h"
#include "support/TestSupport.h"

namespace charactertest {

namespace {
constexpr int kPlatformLayer = 2;  // "Platform" in Physics/layers.json
}  // namespace

void CharacterFixture::SetUp() {
    m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), 7);
    // A fatal failure in SetUp makes Google Test skip the test body, so no test runs on a game
    // that did not start.
    ASSERT_TRUE(m_app->Init());

    // A view 24 units tall around the play height, wide enough for every
    // column a test uses.
    camera = &world().CreateGameObject("Test Camera");
    camera->transform().SetPosition({8, kPlayHeight, -10});
    // The size is half the view's height, so 12 shows y from 38 to 62 around the play height of
    // 50.
    camera->AddComponent<engine::Camera>().orthographicSize = 12;
}

game::RoundStats& CharacterFixture::stats() {
    return game::Round::Of(world())->stats;
}

// The world goes with the app, so camera and the references returned by the helpers are invalid
// from here on. The temporary data folder is a member of the fixture and outlives the game.
void CharacterFixture::TearDown() {
    m_app.reset();
}

game::Character& CharacterFixture::SpawnCharacter(engine::Vec3 feet) {
    auto* assets = world().GetService<engine::Assets>();
    auto templ = assets->LoadTemplate("Characters/Character");
    EXPECT_NE(templ, nullptr);
    engine::GameObject* object = assets->Instantiate(*templ, feet);
    auto* character = object->GetComponent<game::Character>();
    EXPECT_NE(character, nullptr);
    // Only queues the bind. The platform under the feet must therefore be in place before the next
    // step.
    character->QueuePlatformBind(false);
    return *character;
}

// Builds a platform by hand for the kinds that do not come from a template. The object's position
// is the middle of its walking surface, so a character at the same y stands on it.
engine::GameObject& CharacterFixture::PlatformObject(engine::Vec2 top, const char* art) {
    engine::GameObject& go = world().CreateGameObject("Platform");
    go.SetTag("Platform");
    go.SetLayer(kPlatformLayer);
    go.transform().SetPosition({top.x, top.y, 0});
    auto& picture = go.AddComponent<engine::SpriteRenderer>();
    picture.sprite = engine::Sprite(std::string("Art/Platforms/Home/") + art);
    picture.sortingLayerName = "Platforms";
    auto& box = go.AddComponent<engine::BoxCollider2D>();
    box.SetSize({0.9f, 0.22f});
    // Half the height downwards: the box reaches from 0.22 below the pivot up to the pivot itself.
    // The 0.9 width leaves a gap of 0.1 between neighbouring columns.
    box.SetOffset({0, -0.11f});
    go.AddComponent<game::PlatformElement>();
    return go;
}

engine::GameObject& CharacterFixture::FromTemplate(const char* path, engine::Vec2 top) {
    auto* assets = world().GetService<engine::Assets>();
    auto templ = assets->LoadTemplate(path);
    EXPECT_NE(templ, nullptr) << path;
    return *assets->Instantiate(*templ, engine::Vec3{top.x, top.y, 0});
}

engine::GameObject& CharacterFixture::AddPlatform(engine::Vec2 top) {
    return FromTemplate("Kits/Platforms/Home/Static", top);
}

game::PlatformMovement& CharacterFixture::AddMovingPlatform(engine::Vec2 top,
                                                            game::PlatformDirection direction, float distance,
                                                            float speed) {
    engine::GameObject& go = PlatformObject(top, "platform_moving");
    // A child of the platform, so the spot to stand on travels with it.
    engine::GameObject& stand = world().CreateGameObject("StandingPosition", &go.transform());
    stand.transform().SetLocalPosition({0, 0, 0});
    auto& mover = go.AddComponent<game::PlatformMovement>();
    // A straight line from 0 to 1 makes the platform cover equal distances in equal times.
    mover.movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    mover.direction = direction;
    mover.distance = distance;
    // A speed of 0 is useful too: the platform stays at its start but still counts as a moving
    // one.
    mover.movementSpeed = speed;
    mover.standingPosition = &stand;
    return mover;
}

// Picks the template that matches the type, then overwrites its settings before the first step, so
// the countdown runs with the test's value.
game::PlatformVanisher& CharacterFixture::AddVanishingPlatform(engine::Vec2 top, game::VanishType type,
                                                               float timeToVanish) {
    engine::GameObject& go = FromTemplate(
        type == game::VanishType::Exploding ? "Kits/Platforms/Home/Explode" : "Kits/Platforms/Home/Crumble",
        top);
    auto* vanisher = go.GetComponent<game::PlatformVanisher>();
    vanisher->vanishType = type;
    vanisher->timeToVanish = timeToVanish;
    return *vanisher;
}

void CharacterFixture::Steps(int count) {
    // The frame time equals the fixed step, so a frame holds exactly one step. At 0.02 s, 50 steps
    // make one second.
    for (int i = 0; i < count; ++i) world().Tick(world().time().fixedDeltaTime());
}

engine::audio::AudioSystem& CharacterFixture::audio() {
    return *world().GetService<engine::audio::AudioSystem>();
}

engine::audio::NullAudioBackend& CharacterFixture::sound() {
    // The cast is to a reference, so any other backend throws std::bad_cast here instead of giving
    // a null pointer.
    return dynamic_cast<engine::audio::NullAudioBackend&>(audio().Backend());
}

int CharacterFixture::Plays(std::string_view item) {
    return sound().StartCount(item);
}

void CharacterFixture::ClearSounds() {
    sound().ClearCalls();
}

}  // namespace charactertest

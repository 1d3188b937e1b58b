/*
 * Starts a headless game for a test, on an emptied data folder or on the one the last game used,
 * and fills its world from the game scene or with hand-built objects. StartApp or
 * RestartOnTheSameData has to succeed first: the other methods go through m_app and look their
 * services up in the current world on each call. References handed out belong to that world, so a
 * test must fetch them again after a restart. Frames is what moves time on, one world tick per
 * frame.
 */
#include "SessionFixture.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/StorageService.h"
#include "game/character/Character.h"
#include "game/level/PlatformElement.h"
#include "game/level/PlatformVanisher.h"
#include "game/session/GameLogic.h"
#include "game/level/Round.h"
#include "game/progression/SaveGame.h"
#include "game/session/Session.h"
#include "game/session/RoundControls.h"
#include "support/TestSupport.h"

namespace sessiontest {
void SessionFixture::StartApp(std::uint64_t seed, int tutorialStage) {
    // The old game is gone before its folder is emptied and before the next one is built, so two
    // games never work on the same folder.
    m_app.reset();
    m_dataDir.Clear();
    m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), seed);
    ASSERT_TRUE(m_app->Init());
    // Stage 0 writes nothing and leaves the store as Init left it.
    if (tutorialStage != 0) {
        auto& store = world().GetService<engine::StorageService>()->store();
        store.SetInt("highestIngameFTUEAchieved", tutorialStage);
    }
}

void SessionFixture::RestartOnTheSameData(std::uint64_t seed) {
    // Assigning alone would build the new game while the old one still existed. The folder is not
    // cleared here, which is the difference from StartApp.
    m_app.reset();
    m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), seed);
    ASSERT_TRUE(m_app->Init());
}

void SessionFixture::TearDown() {
    m_app.reset();
}

game::Session& SessionFixture::session() {
    return *game::Session::Of(world());
}

game::Round& SessionFixture::round() {
    return *game::Round::Of(world());
}

game::SaveGame& SessionFixture::saveGame() {
    return *world().GetService<game::SaveGame>();
}

engine::ScriptedInputSource& SessionFixture::input() {
    return *m_app->scriptedInput();
}

engine::audio::NullAudioBackend& SessionFixture::sound() {
    return static_cast<engine::audio::NullAudioBackend&>(
        world().GetService<engine::audio::AudioSystem>()->Backend());
}

void SessionFixture::LoadGameScene() {
    ASSERT_TRUE(world().GetService<engine::Assets>()->LoadScene("Game"));
    // Checked with no tick in between, so gameLogic must be set by the load itself. A failed
    // ASSERT returns only from this helper; the calling test carries on.
    ASSERT_TRUE(session().gameLogic);
}

void SessionFixture::RemoveScreens() {
    game::Session& s = session();
    ASSERT_TRUE(s.screens) << "the game scene has no screens to take out";
    world().Destroy(s.screens->gameObject());
    // With the pointer null, a second call stops at the assertion above.
    s.screens = nullptr;
}

void SessionFixture::Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) world().Tick(seconds);
}

engine::GameObject& SessionFixture::AddPlatform(engine::Vec2 top) {
    engine::GameObject& go = world().CreateGameObject("Platform");
    go.SetTag("Platform");
    go.SetLayer(kPlatformLayer);
    go.transform().SetPosition({top.x, top.y, 0});
    auto& picture = go.AddComponent<engine::SpriteRenderer>();
    picture.sprite = engine::Sprite("Art/Platforms/Home/platform_static");
    picture.sortingLayerName = "Platforms";
    // The kits' platform collider: 0.9 wide, its top at the pivot.
    auto& box = go.AddComponent<engine::BoxCollider2D>();
    box.SetSize({0.9f, 0.22f});
    // Half the height, downwards: the box spans y from -0.22 to 0 around the pivot, so the walking
    // surface lies exactly at top.y.
    box.SetOffset({0, -0.11f});
    go.AddComponent<game::PlatformElement>();
    return go;
}

game::PlatformVanisher& SessionFixture::AddVanishingPlatform(engine::Vec2 top, game::VanishType type) {
    engine::GameObject& go = AddPlatform(top);
    auto& vanisher = go.AddComponent<game::PlatformVanisher>();
    vanisher.vanishType = type;
    vanisher.vanishingFX = services::FXTypes::None;
    return vanisher;
}

game::Character& SessionFixture::SpawnCharacter(engine::Vec3 feet) {
    auto* assets = world().GetService<engine::Assets>();
    auto templ = assets->LoadTemplate("Characters/Character");
    EXPECT_NE(templ, nullptr);
    engine::GameObject* object = assets->Instantiate(*templ, feet);
    auto* character = object->GetComponent<game::Character>();
    EXPECT_NE(character, nullptr);
    character->QueuePlatformBind(false);
    return *character;
}

void SessionFixture::AddRowCameraAndControls(engine::Vec3 cameraAt) {
    engine::GameObject& camera = world().CreateGameObject("Row Camera");
    camera.transform().SetPosition(cameraAt);
    camera.AddComponent<engine::Camera>().orthographicSize = 8;
    world().CreateGameObject("Controls").AddComponent<game::RoundControls>();
}

}  // namespace sessiontest

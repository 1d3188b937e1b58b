/*
 * Gives each test its own headless game, registers the small figure skeleton with it and builds
 * figures that use that skeleton. SetUp comes first, because world() goes through the game it
 * creates. A test then builds figures with MakeFigure, runs Frames so their components start and
 * update, and reads the outcome with Shown or straight from the components. The pointers in a
 * Figure, like the camera pointer, are borrowed from that world and dangle once TearDown has
 * destroyed the game.
 */
#include "SkinFixture.h"

#include "engine/anim/skeleton/Skeleton.h"
#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/SkeletonJson.h"
#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "engine/render/Camera.h"
#include "game/character/CharacterSkin.h"
#include "game/progression/SaveGame.h"
#include "support/TestSupport.h"

namespace skintest {

namespace {

// Keep the order of "materials": the flash test passes bare indices, where 3 is "Fig_BodyHair" and
// 0 is "Fig_Body". Attachments share their slot's name, so two skins that fill one slot compete
// for it, and the sprite tells which one won.
constexpr std::string_view kFigureJson = R"({
  "name": "skin_test_figure",
  "materials": ["Fig_Body", "Fig_Hair", "Fig_Pupil", "Fig_BodyHair", "Fig_Outline"],
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.5}],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "eyes", "bone": "body", "attachment": "eyes"},
    {"name": "hand", "bone": "body", "attachment": "hand"}
  ],
  "skins": [
    {"name": "Base", "attachments": {
       "body": {"body": {"sprite": "Art/Test/body_base", "width": 0.5, "height": 0.5, "material": "Fig_Body"}},
       "hand": {"hand": {"sprite": "Art/Test/hand_bare", "width": 0.2, "height": 0.2, "material": "Fig_Body"}}}},
    {"name": "Species/A", "attachments": {
       "body": {"body": {"sprite": "Art/Test/body_a", "width": 0.5, "height": 0.5, "material": "Fig_Body"}}}},
    {"name": "Species/B", "attachments": {
       "body": {"body": {"sprite": "Art/Test/body_b", "width": 0.5, "height": 0.5, "material": "Fig_BodyHair"}}}},
    {"name": "Eyes/Round", "attachments": {
       "eyes": {"eyes": {"sprite": "Art/Test/eyes_round", "width": 0.3, "height": 0.2, "material": "Fig_Pupil"}}}},
    {"name": "Gloves/Big", "attachments": {
       "hand": {"hand": {"sprite": "Art/Test/glove", "width": 0.2, "height": 0.2, "material": "Fig_Hair"}}}},
    {"name": "Weapons/Melee_Stick", "attachments": {
       "hand": {"hand": {"sprite": "Art/Test/stick", "width": 0.5, "height": 0.1, "material": "Fig_Outline"}}}}
  ],
  "animations": {
    "Idle": {"duration": 1}, "Hop": {"duration": 0.5}, "Attack": {"duration": 0.4},
    "Block": {"duration": 0.6}, "Hurt": {"duration": 0.3}, "Death": {"duration": 0.8},
    "Run": {"duration": 1}
  }
})";

}  // namespace

void SkinFixture::SetUp() {
    m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), 7);
    // A fatal failure in SetUp makes googletest skip the test body but still call TearDown, so
    // tests may rely on a started game and a registered skeleton.
    ASSERT_TRUE(m_app->Init());

    auto parsed = engine::SkeletonJson::Parse(kFigureJson, "skin_test_figure.json");
    ASSERT_TRUE(parsed.data) << parsed.error;
    // The key has to be kFigureAsset, the default of FigureSetup::skeleton, which MakeFigure
    // passes on as the asset name.
    world().GetService<engine::SkeletonLibrary>()->Add(std::string(kFigureAsset), parsed.data);

    camera = &world().CreateGameObject("Test Camera");
    camera->transform().SetPosition({0, 0, -10});
    // Half the height of the view: 5 shows y from -5 to 5, which takes in a figure at the default
    // position.
    camera->AddComponent<engine::Camera>().orthographicSize = 5;
}

void SkinFixture::TearDown() {
    m_app.reset();
}

game::CharacterSave* SkinFixture::Save() {
    return &world().GetService<game::SaveGame>()->record();
}

// Start runs only at the next frame, so call Frames(1) before using the skeleton or the skin of
// the new figure.
Figure SkinFixture::MakeFigure(const FigureSetup& setup) {
    Figure f;
    f.object = &world().CreateGameObject("Figure");
    f.object->transform().SetPosition(setup.position);
    f.object->SetActive(false);  // fields first, then wake, as a template does
    f.renderer = &f.object->AddComponent<engine::SkeletonRenderer>();
    f.animation = &f.object->AddComponent<engine::SkeletonAnimation>();
    f.animation->skeletonDataAsset = setup.skeleton;
    f.animation->alwaysAnimate = setup.isPlayer;
    f.skin = &f.object->AddComponent<game::CharacterSkin>();
    f.skin->isPlayer = setup.isPlayer;
    f.skin->idleAnimation = "Idle";
    f.skin->attackAnimation = "Attack";
    f.skin->jumpAnimation = "Hop";
    f.skin->blockAnimation = "Block";
    f.skin->deathAnimation = "Death";
    f.skin->takeHitAnimation = "Hurt";
    f.skin->runAnimation = "Run";
    f.skin->bodyIndex = setup.bodyIndex;
    f.skin->mandatorySkins = setup.mandatorySkins;
    f.object->SetActive(true);
    return f;
}

void SkinFixture::Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) world().Tick(seconds);
}

// The two fallback texts keep a figure without a skeleton apart from an empty slot when a
// comparison fails.
std::string SkinFixture::Shown(const Figure& figure, std::string_view slot) {
    const engine::Skeleton* skeleton = figure.animation->skeleton();
    if (!skeleton) return "(no skeleton)";
    const auto* attachment = skeleton->GetSlotAttachment(skeleton->data().FindSlotIndex(slot));
    return attachment ? attachment->sprite : std::string("(none)");
}

}  // namespace skintest

// The menu character's stage: backdrops, showing and hiding, and the glide
// to where each menu screen wants the character.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/character/CharacterArea.h"
#include "game/character/MenuStage.h"
#include "game/character/CharacterSkin.h"
#include "game/character/OffsetUICharacter.h"

namespace skintest {
namespace {

// Builds a small menu hierarchy for each test: Menus holds CharacterArea, which holds the two
// backdrops, a view with the camera, and a non-player figure. One frame has already run when a
// test body begins.
class CharacterAreaTest : public SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        parent = &world().CreateGameObject("Menus");
        engine::GameObject& go = world().CreateGameObject("CharacterArea", &parent->transform());
        // Kept inactive while it is put together, so that the area wakes with its character,
        // default position and backdrops already set. Adding the component to an active object
        // would start it with those fields still empty.
        go.SetActive(false);
        voidArt = &world().CreateGameObject("Void", &go.transform());
        background = &world().CreateGameObject("Background", &go.transform());
        engine::GameObject& view = world().CreateGameObject("View", &go.transform());
        cam = &view.AddComponent<engine::Camera>();
        figure = MakeFigure({.isPlayer = false});
        figure.object->transform().SetParent(&go.transform(), true);
        area = &go.AddComponent<game::CharacterArea>();
        area->character = figure.skin;
        area->defaultCharacterPosition = {-3, 1, 0};
        area->voidArt = voidArt;
        area->backgroundArt = background;
        go.SetActive(true);
        Frames(1, kFrame);
    }

    static constexpr float kFrame = 1 / 30.0f;
    // Borrowed pointers: the world owns the objects, and SetUp fills these in before each test.
    engine::GameObject* parent = nullptr;
    engine::GameObject* voidArt = nullptr;
    engine::GameObject* background = nullptr;
    engine::Camera* cam = nullptr;
    Figure figure;
    game::CharacterArea* area = nullptr;
};

TEST_F(CharacterAreaTest, StartsAtItsDefaultPlaceOnTheBackgroundWithItsOwnCamera) {
    EXPECT_EQ(world().GetService<game::MenuStage>()->characterArea.Get(), area) << "on the menu stage";
    // SetUp never assigns the camera, so the area must have found the one on its View child by
    // itself.
    EXPECT_EQ(area->camera.Get(), cam);
    EXPECT_EQ(figure.object->transform().position(), (engine::Vec3{-3, 1, 0}));
    EXPECT_TRUE(background->activeSelf());
    EXPECT_FALSE(voidArt->activeSelf());
}

TEST_F(CharacterAreaTest, ScreensSwapTheBackdropsAndTheCharacterGlidesThereInEightFramesAt30Fps) {
    engine::GameObject& screen = world().CreateGameObject("CostumeScreen");
    screen.SetActive(false);
    auto& offset = screen.AddComponent<game::OffsetUICharacter>();
    offset.characterPosition = {1, 1, 0};
    offset.showVoid = true;
    // Switching the screen on is the only trigger. The test makes no call on the area, so the
    // position and backdrop choice must travel from the screen's component through its activation.
    screen.SetActive(true);  // the screen is shown
    EXPECT_TRUE(voidArt->activeSelf());
    EXPECT_FALSE(background->activeSelf());

    // x goes -3 -> 1 with t = 0.13, 0.27, ... 1.07 (one step as the glide
    // starts, then one per frame), then stays.
    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE(step);
        // Each pass checks first and then runs a frame, so step 1 sees the move made during
        // activation itself: t = 4/30, x about -2.47. Step 7 gives t = 28/30, x about 0.73. Step 8
        // would give 32/30 and is capped at 1, so x = 1, and steps 9 and 10 show that the figure
        // stays there.
        const float t = std::min(1.0f, step * 4 * kFrame);
        EXPECT_NEAR(figure.object->transform().position().x, -3 + 4 * t, 1e-4f);
        Frames(1, kFrame);
    }
    EXPECT_EQ(figure.object->transform().position(), (engine::Vec3{1, 1, 0}));

    // No frame runs before the checks, so the backdrops have to swap within the call and not at
    // the end of the glide.
    area->SetCharacterOffset({-3, 1, 0}, false);
    EXPECT_FALSE(voidArt->activeSelf());
    EXPECT_TRUE(background->activeSelf());
}

TEST_F(CharacterAreaTest, HiddenForARoundAndNotMovedWhileItsParentIsHidden) {
    area->ShowCharacterArea(false);
    EXPECT_FALSE(area->gameObject().activeSelf());
    area->ShowCharacterArea(true);
    EXPECT_TRUE(area->gameObject().activeSelf());

    // From here on the area's own active flag and its real state differ: the flag can be on while
    // the hidden parent keeps the area inactive.
    parent->SetActive(false);
    area->ShowCharacterArea(false);
    area->SetCharacterOffset({5, 1, 0}, true);
    EXPECT_TRUE(area->gameObject().activeSelf());  // switched on ...
    parent->SetActive(true);
    // Twelve frames are more than the eight a glide takes, so a glide that was merely postponed
    // until the parent came back would show up in the position.
    Frames(12, kFrame);
    EXPECT_EQ(figure.object->transform().position(), (engine::Vec3{-3, 1, 0}));  // ... but no glide
    EXPECT_TRUE(voidArt->activeSelf());
}

}  // namespace
}  // namespace skintest

// The level camera on the game scene: menu background, following with a
// forced height or a floor, the run switch, the giant-mode and portal
// effects; and the parallax of the background layers.
#include <gtest/gtest.h>

#include <cmath>

#include "SessionFixture.h"
#include "game/progression/SaveGame.h"
#include "game/session/Session.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/session/BackgroundScroller.h"
#include "game/session/GameLogic.h"
#include "game/session/LevelCam.h"

namespace sessiontest {
namespace {

using game::LevelCam;

// Each test starts on a loaded game scene with the menu background already made. Tests place a
// character in the open air, change the camera's or the session's state through public members,
// and run frames to see what follows. Some effects are checked straight after the call, without a
// frame, which shows that the call itself does the work. The second fixture below leaves the scene
// out and calls the scroller directly, so its offsets can be worked out by hand.
class LevelCamTest : public SessionFixture {
protected:
    // The order matters: the base fixture comes first, then the scene that holds the camera, then
    // one frame, and only then is the pointer read. A failed assertion here keeps the test body
    // from running, so the tests use cam without checking it again.
    void SetUp() override {
        SessionFixture::SetUp();
        LoadGameScene();
        Frames(1);  // the camera's first activation creates the menu background
        cam = session().levelCam.Get();
        ASSERT_NE(cam, nullptr);
    }

    // A character standing in the open (nothing to land on: it stays put).
    game::Character& Runner(engine::Vec3 at) {
        // One frame runs before the reference is handed out, so the character has been updated
        // once when a test calls ForceOffset or moves it.
        game::Character& c = SpawnCharacter(at);
        Frames(1);
        return c;
    }

    // Parallax shows up as a shift of the main texture on the layer's material, not as a move of
    // the layer object, so the tests read the material. Only the horizontal part is returned.
    static float Offset(const game::BGLayer& layer) {
        return layer.mat->GetTextureOffset(engine::MaterialProperty::kMainTex).x;
    }

    // Borrowed from the session's handle in SetUp. The fixture does not own it, and it is good
    // only while the scene's camera lives.
    LevelCam* cam = nullptr;
};

TEST_F(LevelCamTest, ShowsTheSelectedLevelsMenuBackgroundAsItsChild) {
    ASSERT_TRUE(cam->background);
    engine::GameObject& bg = cam->background->gameObject();
    EXPECT_EQ(bg.name(), "Background_Home_Menu");
    EXPECT_EQ(bg.transform().parent(), &cam->transform());
    // As a child at local zero the background sits exactly on the camera and moves with it.
    EXPECT_EQ(bg.transform().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(cam->MenuBackgroundPath(), "Backgrounds/MainMenuBGs/Background_Home_Menu");
    // The path is worked out from the current level index when it is asked for, so changing the
    // index is enough and no frame is needed.
    session().gameLogic->currentLevelIndex = 3;
    EXPECT_EQ(cam->MenuBackgroundPath(), "Backgrounds/MainMenuBGs/Background_Lair_Menu");
    session().gameLogic->currentLevelIndex = 4;
    EXPECT_EQ(cam->MenuBackgroundPath(), "");
}

// A shaken view moves the drawn world only: the background moves with the
// draw offset, so on screen it holds still and never shows its edge.
TEST_F(LevelCamTest, AShakenViewLeavesTheBackgroundStillOnScreen) {
    ASSERT_TRUE(cam->background);
    engine::Camera* camera = cam->camera.Get();
    ASSERT_NE(camera, nullptr);
    Runner({0, 2, 0});
    // The two axes get different values of opposite sign, so swapped axes or a lost sign would
    // fail the checks below.
    camera->drawOffset = {0.08f, -0.03f};
    Frames(1);
    const engine::Vec3 bg = cam->background->transform().position();
    const engine::Vec3 eye = cam->transform().position();
    EXPECT_NEAR(bg.x - eye.x, 0.08f, 1e-4);
    EXPECT_NEAR(bg.y - eye.y, -0.03f, 1e-4);
    // With the offset cleared, the background must come back to the camera's own x. This would
    // fail if offsets were added up from frame to frame instead of being applied afresh.
    camera->drawOffset = {};
    Frames(1);
    EXPECT_NEAR(cam->background->transform().position().x, cam->transform().position().x, 1e-4);
}

TEST_F(LevelCamTest, WithForcedHeightTheCameraNeverChangesItsHeightWhileFollowing) {
    game::Character& c = Runner({10, 50, 0});
    // ForceOffset places the camera at once: no frame runs between this call and the check, so x
    // must be exactly 10 plus the base offset.
    cam->ForceOffset();
    EXPECT_FLOAT_EQ(cam->transform().position().x, 10 + cam->baseOffset.x);
    // The heights go up, down, far up and back, while x grows by 1 each time so there is still
    // something to follow. The height is checked after each of the 20 frames, because a brief
    // drift would be missed by looking only at the end.
    for (float y : {55.0f, 44.0f, 70.0f, 50.0f}) {
        c.transform().SetPosition({c.transform().position().x + 1, y, 0});
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            ASSERT_FLOAT_EQ(cam->transform().position().y, cam->forcedYPos) << "character at y " << y;
        }
    }
    // x closes in on the character's art plus the offset.
    Frames(120);
    // The target is the position of the character's art, not of its transform. The camera eases
    // towards it, hence the 120 extra frames and the tolerance.
    EXPECT_NEAR(cam->transform().position().x, c.artContainerPos().x + cam->baseOffset.x, 0.01f);
}

TEST_F(LevelCamTest, WithoutForcedHeightTheFloorHoldsButForceOffsetMayGoBelowIt) {
    cam->forcedY = false;
    game::Character& c = Runner({0, 30, 0});
    cam->ForceOffset();
    EXPECT_FLOAT_EQ(cam->transform().position().y, 30 + cam->baseOffset.y);  // below minY
    // Starts far above the scene's heights so that the first frame's camera height replaces it.
    float lowest = 1e9f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        lowest = std::min(lowest, cam->transform().position().y);
    }
    // The camera starts below the floor and has to rise to it. Its lowest height may not drop
    // under the starting one, so it never moves the wrong way first.
    EXPECT_GE(lowest, 30 + cam->baseOffset.y);
    EXPECT_NEAR(cam->transform().position().y, cam->minY, 0.01f);
    // And above the floor it follows the character up.
    c.transform().SetPosition({0, 60, 0});
    Frames(240);
    EXPECT_NEAR(cam->transform().position().y, 60 + cam->baseOffset.y, 0.01f);
}

TEST_F(LevelCamTest, WhileTheRunSwitchIsOffCameraParallaxAndTransitionStandStill) {
    game::BackgroundScroller* bg = cam->background.Get();
    ASSERT_NE(bg, nullptr);
    // Both values are set to non-zero so that either source of movement, the camera's travel or
    // the passing of time, would show in the offset if it kept running.
    bg->bgLayers.at(0).parallaxMultiplier = 0.01f;
    bg->bgLayers.at(0).scrollingSpeed = 0.5f;
    game::Character& c = Runner({0, 50, 0});
    cam->ForceOffset();
    cam->ShowTransitionFX();
    ASSERT_TRUE(cam->transitionFX->activeSelf());

    session().gameLogic->SetShouldUpdate(false);
    // Taken after the switch goes off and before the character moves, so a later difference can
    // only come from an update that ran while it should not.
    const engine::Vec3 frozenAt = cam->transform().position();
    const float frozenOffset = Offset(bg->bgLayers[0]);
    c.transform().SetPosition({5, 50, 0});
    Frames(90);  // longer than the 1 s transition
    // Exact equality is meant here: nothing may move at all, so there is no rounding to allow for.
    EXPECT_EQ(cam->transform().position(), frozenAt);
    EXPECT_EQ(Offset(bg->bgLayers[0]), frozenOffset);
    EXPECT_TRUE(cam->transitionFX->activeSelf());

    session().gameLogic->SetShouldUpdate(true);
    // Two frames are far less than the 1 s transition, yet they end it. The 90 frames spent
    // waiting, 1.5 s, therefore count towards its length; only the act of hiding it waits for the
    // switch.
    Frames(2);
    EXPECT_FALSE(cam->transitionFX->activeSelf());
    EXPECT_GT(cam->transform().position().x, frozenAt.x);
    EXPECT_NE(Offset(bg->bgLayers[0]), frozenOffset);
}

TEST_F(LevelCamTest, ShowLevelSwitchesCameraAndBackgroundTogether) {
    // No frame runs between the calls and the checks, so the camera and the background change
    // within the call and cannot be seen out of step.
    cam->ShowLevel(false);
    EXPECT_FALSE(cam->camera->enabled());
    EXPECT_FALSE(cam->BackgroundObject()->activeSelf());
    cam->ShowLevel(true);
    EXPECT_TRUE(cam->camera->enabled());
    EXPECT_TRUE(cam->BackgroundObject()->activeSelf());
}

TEST_F(LevelCamTest, GiantModeBackgroundReplacesTheShownOneAndBothScroll) {
    game::BackgroundScroller* huge = cam->tumoHugeBackground.Get();
    ASSERT_NE(huge, nullptr);
    EXPECT_FALSE(huge->gameObject().activeSelf());
    game::Character& c = Runner({0, 50, 0});
    cam->ShowTumoHugeBackground(true);
    EXPECT_TRUE(huge->gameObject().activeSelf());
    EXPECT_FALSE(cam->BackgroundObject()->activeSelf());
    EXPECT_TRUE(cam->inTumoHuge);
    // Read after the switch to the giant-mode background and before the character moves 4 to the
    // right, so the change measured below comes from the shown background.
    const float before = Offset(huge->bgLayers.at(0));
    c.transform().SetPosition({4, 50, 0});
    Frames(10);
    EXPECT_NE(Offset(huge->bgLayers[0]), before);

    cam->ShowTumoHugeBackground(false);
    EXPECT_FALSE(huge->gameObject().activeSelf());
    EXPECT_TRUE(cam->BackgroundObject()->activeSelf());
}

TEST_F(LevelCamTest, ReturnToMenuPutsAFreshMenuBackgroundInPlaceOfTheOldOne) {
    // A handle rather than a pointer, because it turns empty when its object is destroyed, which
    // the last check relies on.
    engine::Handle<engine::GameObject> old = cam->BackgroundObject();
    cam->ReturnToMenu();
    ASSERT_TRUE(cam->background);
    // The old object still exists at this point, so the two addresses are certain to differ if a
    // new one was made.
    EXPECT_NE(cam->BackgroundObject(), old.Get());
    EXPECT_TRUE(cam->BackgroundObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(old);  // destroyed at the end of the frame
}

// Parallax on a background built in code.
class ParallaxTest : public SessionFixture {
protected:
    // Builds a root with the given number of sprite layers under it. The value lists may be
    // shorter than the number of layers, which is how the defaults are tested. The world owns the
    // objects; the reference lives as long as they do.
    game::BackgroundScroller& Scroller(int layers, float base, std::vector<float> multipliers,
                                       std::vector<float> speeds) {
        engine::GameObject& root = world().CreateGameObject("BG");
        // Switched off first so that the scroller does not wake as soon as it is added, when its
        // layers and values are still empty.
        root.SetActive(false);
        auto& scroller = root.AddComponent<game::BackgroundScroller>();
        scroller.baseScrollSpeed = base;
        for (int i = 0; i < layers; ++i) {
            engine::GameObject& layer = world().CreateGameObject("Layer", &root.transform());
            scroller.layers.push_back(&layer.AddComponent<engine::SpriteRenderer>());
        }
        scroller.parallaxMultipliers = std::move(multipliers);
        scroller.scrollingSpeeds = std::move(speeds);
        root.SetActive(true);  // wakes: the layers take their own materials
        return scroller;
    }
    static float U(const game::BGLayer& layer) {
        return layer.mat->GetTextureOffset(engine::MaterialProperty::kMainTex).x;
    }
};

TEST_F(ParallaxTest, LayersMoveWithTheCameraByTheirMultiplierAndDriftBySpeed) {
    auto& s = Scroller(2, 2.0f, {0.01f, 0.0f}, {0.0f, 0.25f});
    ASSERT_EQ(s.bgLayers.size(), 2u);
    // With one shared material, an offset written for one layer would show on the other and the
    // separate checks below would mean nothing.
    ASSERT_NE(s.bgLayers[0].mat, s.bgLayers[1].mat);
    // The frame length is chosen here because the drift depends on it: 0.1 s at speed 0.25 gives
    // 0.025. The first layer has no speed, so its offset is base 2 times camera x 10 times
    // multiplier 0.01, or 0.2.
    Frames(1, 0.1f);
    s.UpdateParallax(10);
    EXPECT_FLOAT_EQ(U(s.bgLayers[0]), 2.0f * 10 * 0.01f);
    EXPECT_FLOAT_EQ(U(s.bgLayers[1]), 0.1f * 0.25f);
    // A still camera: the plain layer stays, the drifting one keeps going.
    for (int i = 0; i < 9; ++i) {
        Frames(1, 0.1f);
        s.UpdateParallax(10);
    }
    // Ten calls with the same camera x still give 0.2, so this part follows from where the camera
    // is and is not added up. The drift is added up: ten frames of 0.1 s make 1 s, or 0.25, with a
    // tolerance for the summed rounding.
    EXPECT_FLOAT_EQ(U(s.bgLayers[0]), 0.2f);
    EXPECT_NEAR(U(s.bgLayers[1]), 1.0f * 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(s.tmpOffset.y, 0.0f);
}

TEST_F(ParallaxTest, LayersWithoutValuesTakeTheDefaults) {
    // Two layers but one multiplier and no speeds. The first layer gives 0.25 times 0.5, or 0.125;
    // the second falls back to a multiplier of 1 and gives 0.25. With both speeds at zero, time
    // adds nothing.
    auto& s = Scroller(2, 1.0f, {0.5f}, {});
    ASSERT_EQ(s.bgLayers.size(), 2u);
    EXPECT_FLOAT_EQ(s.bgLayers[1].parallaxMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(s.bgLayers[1].scrollingSpeed, 0.0f);
    s.UpdateParallax(0.25f);
    EXPECT_FLOAT_EQ(U(s.bgLayers[0]), 0.125f);
    EXPECT_FLOAT_EQ(U(s.bgLayers[1]), 0.25f);
}

}  // namespace
}  // namespace sessiontest

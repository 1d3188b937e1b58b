#pragma once
// The game's one camera, in menus and in play. In play it follows the
// character's art from a fixed offset (a larger one while the character is
// giant), keeps a floor height and drives the parallax of the background
// shown; in menus it shows the selected level's menu background. It also
// owns the portal transition effect and the giant-mode background.
//
// Units: world units (1 column = 1 unit); rates per second of game time.
// The world's Session holds the live one (the game's LevelCam.instance).
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "game/session/BackgroundScroller.h"

namespace engine {
class Transform;
}

namespace game {

class Character;

class LevelCam : public engine::ComponentT<LevelCam> {
    HOPRUN_COMPONENT("LevelCam")

public:
    // Camera offset from the character's art, and while it is giant.
    engine::Vec3 baseOffset{0, 0, -10};
    engine::Vec3 tumoHugeOffset{0, 0, -10};
    engine::Vec3 currentPos;
    engine::Transform* trans = nullptr;  // the camera object's own node (lives as long as this)
    engine::Handle<engine::Camera> camera;
    // When set, the camera height is always forcedYPos.
    bool forcedY = true;
    float forcedYPos = 0;
    // Follow rates: the fraction of the remaining way covered is
    // min(1, frame time x rate).
    float xDampening = 0.1f;
    float yDampening = 0.1f;
    // The background shown now (menu, level or portal world).
    engine::Handle<BackgroundScroller> background;
    engine::Handle<engine::GameObject> transitionFX;
    float totalTransitionTime = 1;
    engine::Handle<BackgroundScroller> tumoHugeBackground;
    // Lowest camera height while following.
    float minY = 50;
    bool inTumoHuge = false;
    bool transitionOn = false;
    float transitionEndTime = 0;

    // Camera on or off, the current background shown or hidden, then the
    // offset forced.
    void ShowLevel(bool newState);
    // With a character: jump straight to its position + baseOffset.
    void ForceOffset();
    void ShowTumoHugeBackground(bool newState);
    // Shows the portal transition effect for totalTransitionTime seconds.
    void ShowTransitionFX();
    engine::GameObject* BackgroundObject() const;
    void RebindBackground(BackgroundScroller* newScroller, bool destroyOld);
    // Back to the current level's menu background, shown.
    void ReturnToMenu();

    // "Backgrounds/MainMenuBGs/Background_<level>_Menu" for the selected
    // level; empty (logged) when there is no level table or the index is
    // out of range.
    std::string MenuBackgroundPath() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // The camera stops following while the round's run switch is off.
    bool FollowsRunSwitch() const override { return true; }
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    const Character* LiveCharacter() const;
    // Creates the selected level's menu background as a child of the camera
    // at local (0, 0, 0); null (logged) when it cannot be made.
    BackgroundScroller* CreateMenuBackground();
    void Follow();
};

}  // namespace game

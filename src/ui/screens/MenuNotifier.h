#pragma once
// A "new" badge on a menu button. Every badge of the scene hears the save
// game's unlocks (SaveGame::UnlockWeapon / UnlockCostume) and checks itself
// at once; ForceUpdate refreshes them all (the game's
// MenuNotifier.ForceUpdate). The badges' looks arrive with the main menu.
#include "engine/core/Component.h"
#include "game/progression/SaveGame.h"

namespace engine {
class World;
}

namespace game {

class MenuNotifier : public engine::Component, public UnlockListener {
public:
    // Refreshes every badge of `world` at once.
    static void ForceUpdate(engine::World& world);
    // Shows or hides the badge for what the save holds now.
    virtual void CheckForUpdate() = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnUnlocksChanged() override { CheckForUpdate(); }
};

}  // namespace game

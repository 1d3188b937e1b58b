#pragma once
// The round's state, owned by the World (a service), so a new world is a
// fresh game and two worlds in one process never see each other. It stands
// for the statics of the game's design as the level, the character and the
// screens see them:
//
//   Character.instance                 -> player (the level's view of it)
//   Slime.instance                     -> slime
//   LevelCam.instance (its position)   -> camera
//   GameLogic.instance (what gameplay
//     asks of the session)             -> host
//   GameLogic.groundLayer              -> groundLayer (copied at its Awake)
//   the character's round counters     -> stats
//   Global.equippedPowerups/-Icons/-Mods -> loadout
//   Global.highestIngameFTUEAchieved   -> highestIngameFTUEAchieved
//   IngameFTUEManager.instance         -> tutorial
//   IngameFTUEManager.hasFTUELive      -> tutorialFlowLive
//   HudPanel.instance (what it is told) -> events
//   PlatformVanisher.platforms, Enemy.enemies -> platforms, enemies
//   GameLogic.shouldUpdate             -> the world's run switch
//                                         (engine::World::SetRunSwitch)
//
// Typed handles to the session's own objects (the character as a
// Character, the kit manager, the camera) are in game::Session.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/physics/LayerMask.h"
#include "game/level/LevelPlayer.h"
#include "game/level/LiveList.h"
#include "game/level/RoundEvents.h"
#include "game/level/RoundHost.h"
#include "game/level/RoundStats.h"
#include "game/progression/Loadout.h"

namespace engine {
class World;
}

namespace game {

class Enemy;
class PlatformVanisher;
class Slime;

class Round final : public engine::Service {
public:
    // The round's service of `world`, or null in a world without one (some
    // unit tests): callers then skip what needs it.
    static Round* Of(const engine::World& world);

    // The live character; none between rounds.
    engine::Handle<LevelPlayer> player;
    engine::Handle<Slime> slime;
    // The game camera's object; none before the camera wakes.
    engine::Handle<engine::GameObject> camera;
    engine::Handle<RoundHost> host;
    // Layers that count as ground (platform explosions, enemies' probes).
    engine::LayerMask groundLayer;

    RoundStats stats;
    Loadout loadout;
    RoundEvents events;

    int highestIngameFTUEAchieved = 0;
    // The in-game tutorial's manager, when the scene has one
    // (IngameFTUEManager.instance), and whether one of its flows is on screen.
    engine::Handle<engine::Component> tutorial;
    bool tutorialFlowLive = false;
    // The HUD's touch buttons are on screen: taps reach the character
    // through them, so the screen's thirds stop standing in for them.
    bool touchButtonsShown = false;

    LiveList<PlatformVanisher> platforms;
    LiveList<Enemy> enemies;

    // The player, when it lives and is not about to be destroyed.
    LevelPlayer* LivePlayer() const {
        LevelPlayer* p = player.Get();
        return p != nullptr && !p->IsDestroyPending() ? p : nullptr;
    }
};

}  // namespace game

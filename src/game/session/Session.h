#pragma once
// The session's own objects, owned by the World (a service): the game's
// design reaches them through statics, which map here:
//
//   GameLogic.instance       -> gameLogic
//   KitManager.instance      -> kitManager
//   LevelCam.instance        -> levelCam
//   Character.instance       -> character()  (the round's player, as a Character)
//   PanelManager.Instance    -> screens      (as the session sees it)
//
// Each component puts itself here when it wakes and takes itself out when it
// goes. The round's state (counters, loadout, run switch, the level's view of
// the player) is game::Round; the save game is game::SaveGame.
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "game/session/ScreenSwitcher.h"

namespace engine {
class World;
}

namespace game {

class Character;
class GameLogic;
class KitManager;
class LevelCam;

class Session final : public engine::Service {
public:
    explicit Session(engine::World& world) : m_world(world) {}

    // The session's service of `world`, or null in a world without one.
    static Session* Of(const engine::World& world);

    engine::Handle<GameLogic> gameLogic;
    engine::Handle<KitManager> kitManager;
    engine::Handle<LevelCam> levelCam;
    engine::Handle<ScreenSwitcher> screens;

    // The live character; null between rounds.
    Character* character() const;

private:
    engine::World& m_world;
};

}  // namespace game

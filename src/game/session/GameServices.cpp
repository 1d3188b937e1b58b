/*
 * Registers six services in a world: the save game is handed the key-value store and the session
 * the world itself, while the other four are registered without arguments.
 */
#include "game/session/GameServices.h"

#include "engine/core/World.h"
#include "game/character/MenuStage.h"
#include "game/level/Round.h"
#include "game/progression/GameTables.h"
#include "game/progression/SaveGame.h"
#include "game/session/Session.h"
#include "services/FXService.h"

namespace game {

void AddGameServices(engine::World& world, engine::KeyValueStore* store) {
    world.AddService<SaveGame>(store);
    world.AddService<GameTables>();
    world.AddService<Round>();
    world.AddService<Session>(world);
    world.AddService<MenuStage>();
    world.AddService<services::FXService>();
}

}  // namespace game

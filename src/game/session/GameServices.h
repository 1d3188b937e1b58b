#pragma once
// Puts the game's own services into a World: the save game (on `store`, which
// may be null), the data tables, the round, the session, the menu stage and
// the effects pool. The game's start-up calls it once per world; unit tests
// that build small worlds call it too.
namespace engine {
class KeyValueStore;
class World;
}  // namespace engine

namespace game {

void AddGameServices(engine::World& world, engine::KeyValueStore* store);

}  // namespace game

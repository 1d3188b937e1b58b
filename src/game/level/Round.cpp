/*
 * Finds the round through the service lookup of the given world.
 */
#include "game/level/Round.h"

#include "engine/core/World.h"

namespace game {

Round* Round::Of(const engine::World& world) {
    return world.GetService<Round>();
}

}  // namespace game

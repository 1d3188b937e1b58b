#include "game/level/Pickup.h"

namespace game {

// The bodies land with the pickups issue; no kit holds a pickup until then.
void Pickup::Reset(bool /*reroll*/) {}
void Pickup::Collect() {}

}  // namespace game

#pragma once
// The one weapon the character carries in a round (melee or projectile).
// Declared so the character can hold it; weapons themselves land with the
// weapons issue, and until then a round has none.
#include "engine/core/Component.h"

namespace game {

class Weapon : public engine::ComponentT<Weapon> {};

}  // namespace game

#include "game/character/Shield.h"

#include <algorithm>

#include "engine/core/World.h"

namespace game {

bool Shield::IsBlocking() const {
    return world().time().time() < lastUsedTime + blockDuration;
}

int Shield::DamageShield(int damage) {
    damageTaken += damage;
    if (damageTaken >= maxBlockDamage) BreakShield();
    return std::clamp(damageTaken - maxBlockDamage, 0, 10);
}

// Blocking ends at once and the shield is available again at once.
void Shield::BreakShield() {
    lastUsedTime = 0;
}

void Shield::DisableShield() {
    lastUsedTime = 0;
}

}  // namespace game

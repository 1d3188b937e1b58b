/*
 * Works out blocking and cooldown by comparing the game clock with lastUsedTime, so no timer has
 * to be ticked. UseShield does not check availability itself; callers ask BlockingAvailable first.
 */
#include "game/character/Shield.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace game {

void Shield::UseShield() {
    lastUsedTime = world().time().time();
    damageTaken = 0;
    showingAnim = true;
    engine::audio::Audio::Play("SFX_Player_Shield_On");
}

bool Shield::IsBlocking() const {
    return world().time().time() < lastUsedTime + blockDuration;
}

bool Shield::BlockingAvailable() const {
    // With the default times, a use at 10 s blocks until 10.25 s and allows the next one only
    // after 10.5 s.
    return world().time().time() > lastUsedTime + blockDuration + cooldownTime;
}

int Shield::DamageShield(int damage) {
    damageTaken += damage;
    if (damageTaken >= maxBlockDamage) BreakShield();
    // With maxBlockDamage 1, a first hit of 3 breaks the shield and lets 2 through.
    return std::clamp(damageTaken - maxBlockDamage, 0, kMaxPassThrough);
}

// Blocking ends at once and the shield is available again at once.
void Shield::BreakShield() {
    lastUsedTime = kNotInUse;
}

void Shield::DisableShield() {
    lastUsedTime = kNotInUse;
}

}  // namespace game

#include "game/level/DamageEmitter.h"

#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/session/GameLogic.h"

namespace game {

void DamageEmitter::BeginDamagingPlayer(int newDamage, float timeBetweenHits) {
    damage = newDamage;
    timeInterval = timeBetweenHits;
    lastHitTime = world().time().time();
    SetEnabled(true);
    firstInit = true;
}

void DamageEmitter::Update() {
    if (!GameLogic::shouldUpdate) return;
    if (!firstInit) {
        SetEnabled(false);
        return;
    }
    const float now = world().time().time();
    if (now <= lastHitTime + timeInterval) return;
    lastHitTime = now;
    Character* character = Character::instance.Get();
    if (character == nullptr) return;
    // The interval keeps running while a shield holds a blockable hazard off.
    if (canBeBlocked && character->IsBlocking()) return;
    character->TakeDamage(damage, false);
}

}  // namespace game

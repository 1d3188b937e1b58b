#include "game/level/DamageEmitter.h"

#include "engine/core/World.h"
#include "game/level/LevelPlayer.h"
#include "game/level/Round.h"

namespace game {

void DamageEmitter::BeginDamagingPlayer(int newDamage, float timeBetweenHits) {
    damage = newDamage;
    timeInterval = timeBetweenHits;
    lastHitTime = world().time().time();
    SetEnabled(true);
    firstInit = true;
}

void DamageEmitter::Update() {
    if (!firstInit) {
        SetEnabled(false);
        return;
    }
    const float now = world().time().time();
    if (now <= lastHitTime + timeInterval) return;
    lastHitTime = now;
    const Round* round = Round::Of(world());
    LevelPlayer* character = round != nullptr ? round->player.Get() : nullptr;
    if (character == nullptr) return;
    // Standing in a lingering hazard hurts through a raised shield: the
    // shield stops the first touch only, so nobody can wait out a fire jet
    // behind it.
    character->Hurt(damage, false, DamageCause::Hazard);
}

}  // namespace game

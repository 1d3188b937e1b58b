/*
 * The visibility callbacks only set flags and enabled states, while Update does the waiting: it
 * counts from the moment the picture leaves view and, past the limit, switches off both the enemy
 * and itself until the next sighting.
 */
#include "game/level/EnemyOnscreenTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/level/Enemy.h"

namespace game {

void EnemyOnscreenTrigger::Awake() {
    if (!enemy) {
        engine::Log::Warningf("{}: an on-screen trigger without an enemy is removed", gameObject().name());
        world().Destroy(*this);
    }
    SetEnabled(false);
}

void EnemyOnscreenTrigger::RemapReferences(const engine::CloneMap& map) {
    map.Remap(enemy);
}

void EnemyOnscreenTrigger::OnBecameVisible() {
    // A trigger that Awake has marked for destruction must not be enabled again by a late
    // callback.
    if (IsDestroyPending()) return;
    if (Enemy* e = enemy.Get()) e->SetEnabled(true);
    timer = 0;
    markedForDisable = false;
    SetEnabled(true);
}

void EnemyOnscreenTrigger::OnBecameInvisible() {
    markedForDisable = true;
}

void EnemyOnscreenTrigger::Update() {
    if (!markedForDisable) return;
    timer += world().time().deltaTime();
    if (timer > kOffscreenLimit) {
        if (Enemy* e = enemy.Get()) e->SetEnabled(false);
        SetEnabled(false);
    }
}

}  // namespace game

/*
 * Keeps track of the character inside an enemy's attack range. Entering stores the character and
 * starts the attack, leaving clears it, and the enemy asks IsTouchingPlayer when its strike lands.
 */
#include "game/level/AttackTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/level/Enemy.h"
#include "game/level/LevelPlayer.h"

namespace game {

namespace {
constexpr const char* kTagPlayer = "Player";
}  // namespace

void AttackTrigger::Awake() {
    // A handle set beforehand wins over the search.
    if (!enemy) enemy = gameObject().GetComponentInParent<Enemy>(true);
    if (!enemy)
        engine::Log::Warningf("{}: an attack range without an enemy never attacks", gameObject().name());
}

void AttackTrigger::RemapReferences(const engine::CloneMap& map) {
    map.Remap(enemy);
    map.Remap(character);
}

bool AttackTrigger::IsTouchingPlayer() const {
    return character.IsAlive();
}

void AttackTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag(kTagPlayer)) return;
    // Stored before Attack is called, so that the strike can already find its target.
    character = object.GetComponentInParent<LevelPlayer>(true);
    if (Enemy* e = enemy.Get()) e->Attack();
}

void AttackTrigger::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().CompareTag(kTagPlayer)) character = nullptr;
}

}  // namespace game

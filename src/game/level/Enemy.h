#pragma once
// Base of every enemy placed in a level kit.
//
// Only what the round needs now is declared: the kit's recycle on a continue
// and the character's body contacts. The enemy framework itself (hearts,
// damage, death, the registry of live enemies) lands with the enemies issue.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class Enemy : public engine::ComponentT<Enemy> {
    HOPRUN_COMPONENT("Enemy")

public:
    bool attackCanBeBlocked = true;
    int damageOnTouch = 1;
    int damageOnAttack = 1;
    int health = 1;
    int currentHealth = 1;
    bool isDead = false;

    // Restores the enemy after a continue (each kind adds its own steps).
    virtual void Reset();
    // The character touched the enemy.
    virtual void PlayerTouch();
    virtual void Die();
};

}  // namespace game

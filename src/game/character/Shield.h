#pragma once
// The character's shield: one use blocks for `blockDuration` seconds and
// absorbs up to `maxBlockDamage` before it breaks.
//
// Only what the character's hop and damage rules consult is here; using the
// shield, its cooldown and its template land with the weapons issue, and
// until then a round has no shield. Times are game-clock seconds.
#include "engine/core/Component.h"

namespace game {

class Shield : public engine::ComponentT<Shield> {
public:
    float blockDuration = 0.25f;
    int maxBlockDamage = 1;
    float cooldownTime = 0.25f;
    // A hop or an attack ends the block.
    bool endsOnHopOrAttack = true;
    // The block animation is showing (the character returns its skin to idle).
    bool showingAnim = true;
    // Game time of the last use; 0 after a break or disable.
    float lastUsedTime = 0;
    // Damage absorbed during the current use.
    int damageTaken = 0;

    virtual bool IsBlocking() const;
    // Absorbs `damage`; returns the part that gets through (0..10).
    virtual int DamageShield(int damage);
    virtual void BreakShield();
    virtual void DisableShield();
};

}  // namespace game

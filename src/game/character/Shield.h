#pragma once
// The character's shield. One use blocks for `blockDuration` seconds and
// absorbs up to `maxBlockDamage`; a hit that reaches that breaks it, and
// what goes past is let through (at most 10). After a use the next one is
// possible `cooldownTime` after the block ended; a break, a hop or an attack
// (with `endsOnHopOrAttack`) ends the block at once and skips the cooldown.
//
//   Ready --UseShield--> Blocking (blockDuration) --> Cooldown (cooldownTime) --> Ready
//
// Times are game-clock seconds.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class Shield : public engine::ComponentT<Shield> {
    HOPRUN_COMPONENT("Shield")

public:
    // Most damage that one hit lets through a broken block.
    static constexpr int kMaxPassThrough = 10;
    // lastUsedTime of a shield not in use: far enough in the past that it is
    // neither blocking nor cooling down at any game time, the first half
    // second of a process included (0 would read as a use at time 0).
    static constexpr float kNotInUse = -1000.0f;

    float blockDuration = 0.25f;
    int maxBlockDamage = 1;
    float cooldownTime = 0.25f;
    // A hop or an attack ends the block.
    bool endsOnHopOrAttack = true;
    // The block animation is showing (the character returns its skin to idle).
    bool showingAnim = true;
    // Game time of the last use; kNotInUse before the first and after a
    // break or disable.
    float lastUsedTime = kNotInUse;
    // Damage absorbed during the current use.
    int damageTaken = 0;

    virtual void UseShield();
    virtual bool IsBlocking() const;
    virtual bool BlockingAvailable() const;
    // Absorbs `damage`; returns the part that gets through (0..10).
    virtual int DamageShield(int damage);
    virtual void BreakShield();
    virtual void DisableShield();
};

}  // namespace game

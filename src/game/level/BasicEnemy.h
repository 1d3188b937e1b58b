#pragma once
// An enemy that stands still and reacts to the character entering its
// attack range. By `enemyType`: a melee enemy (Standing) strikes after
// `attackDelay`; a thrower (Shooting) fires one volley of `maxProjectiles`
// pooled projectiles per life, `timeBetweenProjectiles` apart, and strikes
// on later entries; a bomb (Exploding) lights its fuse, blows up after
// `attackDelay` (1 unblockable heart to a character closer than
// `explodeRadius`, platforms within the radius blown away) and then strikes
// like the others.
#include "engine/core/Routine.h"
#include "game/level/Enemy.h"

namespace engine {
class Collider2D;
}

namespace game {

class AttackTrigger;

class BasicEnemy : public engine::ComponentT<BasicEnemy, Enemy> {
    HOPRUN_COMPONENT("BasicEnemy")

public:
    // Most platforms one blast blows away.
    static constexpr int kExplosionBufferSize = 10;

    float attackDelay = 0.5f;
    engine::Handle<AttackTrigger> attackTrigger;
    float timeBetweenProjectiles = 1;
    float explodeRadius = 1;
    services::FXTypes explosionFX = services::FXTypes::None;
    services::FXTypes platformExplosionFX = services::FXTypes::None;
    // The pooled projectile a thrower emits.
    services::FXTypes projectileFX = services::FXTypes::None;
    int maxProjectiles = 1;
    int currentProjectiles = 0;
    // A volley has been started; cleared only by death.
    bool isShooting = false;

    void Reset() override;
    void Attack() override;
    void Die() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine StrikeRoutine();
    engine::Routine VolleyRoutine();
    void Explode();
};

}  // namespace game

#pragma once
// A ranged weapon: each attack fires the next of ten pooled projectiles from
// the attack pivot. The pool is built with the weapon (root objects,
// switched off) and goes with it; a projectile still in flight when its turn
// comes again is simply fired anew, so at most ten fly at once. With the
// double-shot perk a second projectile follows 0.175 s later and replays the
// attack animation.
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "game/character/Weapon.h"

namespace game {

class PlayerProjectile;

class ProjectileWeapon : public engine::ComponentT<ProjectileWeapon, Weapon> {
    HOPRUN_COMPONENT("ProjectileWeapon")

public:
    static constexpr int kPoolSize = 10;
    static constexpr float kDoubleShotDelay = 0.175f;

    // The projectile to copy (its root carries a PlayerProjectile).
    engine::AssetRef<engine::Template> projectileTemplate;
    float projectileSpeed = 3;  // units per second
    // Projectiles end when they hit an enemy.
    bool destroyedOnCollision = true;
    // Projectiles end when they touch a platform.
    bool collideWithPlatforms = true;
    // Handed to the projectiles; nothing consults it yet.
    bool collideWithObstacles = false;
    engine::Vec3 direction{1, 0, 0};
    float maxAge = 1;  // seconds of flight
    std::vector<engine::Handle<PlayerProjectile>> projectilePool;
    int poolIndex = 0;

    void Attack() override;
    void DoubleShot();

    void Awake() override;
    void OnDestroy() override;

private:
    void BuildPool();
    // Fires the projectile at poolIndex (wrapped first) and moves on.
    void FireNext();
};

}  // namespace game

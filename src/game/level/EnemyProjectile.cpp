#include "game/level/EnemyProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void EnemyProjectile::Awake() {
    trans = &transform();
}

void EnemyProjectile::OnEnable() {
    timer = 0;
}

void EnemyProjectile::Update() {
    const float dt = world().time().deltaTime();
    trans->Translate(engine::Vec3(-speed * dt, 0, 0));
    timer += dt;
    // Only the object goes inactive: the component stays enabled, so the
    // pool's next reactivation starts a fresh flight (OnEnable) instead of a
    // projectile that hangs where it was emitted.
    if (timer > totalTime) gameObject().SetActive(false);
}

}  // namespace game

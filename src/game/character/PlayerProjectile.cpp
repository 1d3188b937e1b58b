/*
 * Moves a reusable projectile, ages it and decides what a touch does to the object it meets. Init
 * resets the flight and activates the object, Update runs it until its age passes the limit, and
 * both physics callbacks lead to Contact. Timeouts and impacts alike end in EndProjectile, which
 * deactivates the object instead of destroying it, so Init can launch it again.
 */
#include "game/character/PlayerProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "services/FXMaster.h"

namespace game {

void PlayerProjectile::Awake() {
    trans = &transform();
    // A body that is already assigned is kept; the lookup only fills an empty handle.
    if (!rb) rb = gameObject().GetComponent<engine::Rigidbody2D>();
}

void PlayerProjectile::Init(engine::Vec3 startPosition, float newSpeed, engine::Vec3 newDirection,
                            float newMaxAge, int newDamage, bool endOnEnemy, bool endOnPlatforms,
                            bool obstacleFlag) {
    transform().SetPosition(startPosition);
    speed = newSpeed;
    direction = newDirection;
    maxAge = newMaxAge;
    damage = newDamage;
    destroyedOnCollision = endOnEnemy;
    collideWithPlatforms = endOnPlatforms;
    collideWithObstacles = obstacleFlag;
    // Without this reset, a reused projectile that had timed out would end again on its first
    // update.
    currentAge = 0;
    transform().SetRotation(0);
    gameObject().SetActive(true);
    if (useRigidbodyMovement) {
        // In this mode newSpeed and newDirection move nothing; the velocity comes from
        // customRigidbodyVelocity alone.
        if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity(customRigidbodyVelocity);
    }
}

void PlayerProjectile::Update() {
    const float dt = world().time().deltaTime();
    // At speed 10 and a frame of 0.02 seconds the step is 0.2 units for a direction of length 1; a
    // longer direction lengthens the step, as nothing normalises it.
    if (!useRigidbodyMovement) transform().Translate(direction * (speed * dt));
    currentAge += dt;
    if (currentAge > maxAge) EndProjectile(false);
}

void PlayerProjectile::EndProjectile(bool impact) {
    const services::FXTypes fx = impact ? impactFX : vanishFX;
    if (fx != services::FXTypes::None) services::FXMaster::EmitFX(world(), fx, transform().position());
    gameObject().SetActive(false);
}

void PlayerProjectile::OnTriggerEnter2D(engine::Collider2D& other) {
    Contact(other);
}

void PlayerProjectile::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider != nullptr) Contact(*collision.collider);
}

void PlayerProjectile::Contact(engine::Collider2D& other) {
    // Contacts of one step may still arrive after an earlier one ended it.
    if (!gameObject().activeInHierarchy()) return;
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("Obstacle")) {
        if (weaponPerk == WeaponPerk::DestroyFloatingSpikes) {
            if (Obstacle* obstacle = object.GetComponentInParent<Obstacle>(true);
                obstacle != nullptr && obstacle->isFloatingSpike)
                obstacle->gameObject().SetActive(false);
        }
    } else if (object.CompareTag("Platform")) {
        if (collideWithPlatforms) EndProjectile(true);
    } else if (object.CompareTag("Pickup")) {
        if (Pickup* pickup = object.GetComponentInParent<Pickup>(true);
            pickup != nullptr && pickup->collectOnWeaponHitOnly)
            pickup->Collect();
    } else if (object.CompareTag("Enemy")) {
        Enemy* enemy = object.GetComponentInParent<Enemy>(true);
        // A dead enemy neither takes damage nor ends the projectile, which flies on through it.
        if (enemy == nullptr || enemy->isDead) return;
        enemy->TakeDamage(damage);
        if (destroyedOnCollision) EndProjectile(true);
    }
}

void PlayerProjectile::RemapReferences(const engine::CloneMap& map) {
    map.Remap(rb);
}

}  // namespace game

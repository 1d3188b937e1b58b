#pragma once
// One of a ranged weapon's pooled projectiles. Init puts it at the pivot and
// switches it on; each frame of play it moves along `direction` at `speed`
// (or by its body's velocity) and ages, ending without impact once older
// than `maxAge`. Ending shows the impact or vanish effect and switches it
// off; it stays in the weapon's pool.
//
// Contacts: an enemy that is alive takes `damage` (the projectile ends there
// when `destroyedOnCollision`, else it flies on to the next one); a platform
// ends it when `collideWithPlatforms`; a pickup that only a weapon may
// collect is collected; with the floating-spike perk a floating spike is
// knocked away and the projectile flies on. Whether a contact arrives as a
// trigger or as a collision depends on the colliders involved; the
// projectile reacts to each the same way whichever way it comes.
//
// Units: world units and seconds of game time.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/progression/WeaponPerk.h"
#include "services/FXTypes.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class Transform;
struct Collision2D;
}  // namespace engine

namespace game {

class PlayerProjectile : public engine::ComponentT<PlayerProjectile> {
    HOPRUN_COMPONENT("PlayerProjectile")

public:
    // Set by Init.
    bool destroyedOnCollision = true;
    bool collideWithPlatforms = true;
    // Stored for callers; nothing consults it yet.
    bool collideWithObstacles = false;
    float speed = 0;  // units per second
    engine::Vec3 direction{1, 0, 0};
    // The projectile's own node; lives as long as this component.
    engine::Transform* trans = nullptr;
    float currentAge = 0;
    float maxAge = 1;
    int damage = 1;
    // Set on the template.
    services::FXTypes impactFX = services::FXTypes::None;
    services::FXTypes vanishFX = services::FXTypes::None;
    // Move by the body's velocity (customRigidbodyVelocity) instead of by position.
    bool useRigidbodyMovement = false;
    engine::Handle<engine::Rigidbody2D> rb;
    engine::Vec2 customRigidbodyVelocity;
    // Not set by Init: the template's perk.
    WeaponPerk weaponPerk = WeaponPerk::None;

    void Init(engine::Vec3 startPosition, float newSpeed, engine::Vec3 newDirection, float newMaxAge,
              int newDamage, bool endOnEnemy, bool endOnPlatforms, bool obstacleFlag);
    // Shows impactFX (on impact) or vanishFX and switches the projectile off.
    void EndProjectile(bool impact);

    void Awake() override;
    void Update() override;
    // A paused game holds projectiles where they are (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Contact(engine::Collider2D& other);
};

}  // namespace game

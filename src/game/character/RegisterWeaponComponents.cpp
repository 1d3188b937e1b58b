/*
 * Describes the weapons and their companion components to the registry, so that templates can set
 * their fields by name. The two weapon kinds share one helper for the base-class fields, which
 * keeps their keys the same; the other types each have a chain of their own. Settings are
 * registered, while state that changes during play, such as lastAttackTime or poolIndex, is left
 * out.
 */
#include "game/character/RegisterWeaponComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/CoinSucker.h"
#include "game/character/PlayerProjectile.h"
#include "game/character/ProjectileWeapon.h"
#include "game/character/Shield.h"
#include "game/character/SwooshTrail.h"
#include "game/character/Weapon.h"

namespace game {

namespace {

// The fields every weapon has, melee or ranged.
template <typename T>
engine::ComponentTypeBuilder<T>& WeaponFields(engine::ComponentTypeBuilder<T>& b) {
    // The list works for T = ProjectileWeapon as well, because a pointer to a base-class member
    // can be applied to a derived object. Templates must use the keys exactly as spelt here,
    // "fxOject" included. The builder is returned so that the caller can chain further fields.
    return b.Field("weaponAttackPivot", &Weapon::weaponAttackPivot)
        .Field("enemyLayer", &Weapon::enemyLayer)
        .Field("weaponAttackRadius", &Weapon::weaponAttackRadius)
        .Field("damage", &Weapon::damage)
        .Field("activePerk", &Weapon::activePerk)
        .Field("customWeaponAnim", &Weapon::customWeaponAnim)
        .Field("customSkin", &Weapon::customSkin)
        .Field("sfxEvent", &Weapon::sfxEvent)
        .Field("fxOject", &Weapon::fxOject)
        .Field("impactFX", &Weapon::impactFX)
        .Field("weaponCooldown", &Weapon::weaponCooldown)
        .Field("equippableMods", &Weapon::equippableMods);
}

}  // namespace

void RegisterWeaponComponents() {
    {
        // A named builder is needed because WeaponFields takes a non-const reference, which a
        // temporary cannot bind to.
        auto weapon = engine::ComponentRegistry::Register<Weapon>();
        WeaponFields(weapon);
    }
    {
        auto ranged = engine::ComponentRegistry::Register<ProjectileWeapon>();
        // Without the shared fields a ranged weapon could not get its pivot, damage or cooldown
        // from a template. The pool is not listed, since BuildPool makes it at run time.
        WeaponFields(ranged)
            .Field("projectileTemplate", &ProjectileWeapon::projectileTemplate)
            .Field("projectileSpeed", &ProjectileWeapon::projectileSpeed)
            .Field("destroyedOnCollision", &ProjectileWeapon::destroyedOnCollision)
            .Field("collideWithPlatforms", &ProjectileWeapon::collideWithPlatforms)
            .Field("collideWithObstacles", &ProjectileWeapon::collideWithObstacles)
            .Field("direction", &ProjectileWeapon::direction)
            .Field("maxAge", &ProjectileWeapon::maxAge);
    }
    // Speed, direction, damage and flight time are not among these fields:
    // ProjectileWeapon::FireNext passes them to Init at each shot.
    engine::ComponentRegistry::Register<PlayerProjectile>()
        .Field("impactFX", &PlayerProjectile::impactFX)
        .Field("vanishFX", &PlayerProjectile::vanishFX)
        .Field("useRigidbodyMovement", &PlayerProjectile::useRigidbodyMovement)
        .Field("rb", &PlayerProjectile::rb)
        .Field("customRigidbodyVelocity", &PlayerProjectile::customRigidbodyVelocity)
        .Field("weaponPerk", &PlayerProjectile::weaponPerk);
    // lastUsedTime, damageTaken and showingAnim stay out, being state of the current use and not
    // settings.
    engine::ComponentRegistry::Register<Shield>()
        .Field("blockDuration", &Shield::blockDuration)
        .Field("maxBlockDamage", &Shield::maxBlockDamage)
        .Field("cooldownTime", &Shield::cooldownTime)
        .Field("endsOnHopOrAttack", &Shield::endsOnHopOrAttack);
    engine::ComponentRegistry::Register<CoinSucker>().Field("suckSpeed", &CoinSucker::suckSpeed);
    // The trail's age is private and not registered, so it keeps its "finished" start value until
    // OnEnable sets it to 0.
    engine::ComponentRegistry::Register<SwooshTrail>()
        .Field("radius", &SwooshTrail::radius)
        .Field("width", &SwooshTrail::width)
        .Field("startAngle", &SwooshTrail::startAngle)
        .Field("endAngle", &SwooshTrail::endAngle)
        .Field("duration", &SwooshTrail::duration)
        .Field("sweep", &SwooshTrail::sweep)
        .Field("color", &SwooshTrail::color)
        .Field("bandColor", &SwooshTrail::bandColor)
        .Field("segments", &SwooshTrail::segments)
        .Field("sortingLayerName", &SwooshTrail::sortingLayerName)
        .Field("sortingOrder", &SwooshTrail::sortingOrder);
}

}  // namespace game

/*
 * Registers the enemy components and their helpers with the component registry, tying text names
 * to members. Each enemy kind passes through WithEnemyFields first, which adds the shared Enemy
 * fields to its builder, and then adds the fields of its own. The two triggers and the projectile
 * skip that step and list only their own fields. Nothing is registered until
 * RegisterEnemyComponents is called.
 */
#include "game/level/RegisterEnemyComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "game/level/AttackTrigger.h"
#include "game/level/BasicEnemy.h"
#include "game/level/Enemy.h"
#include "game/level/EnemyOnscreenTrigger.h"
#include "game/level/EnemyProjectile.h"
#include "game/level/Figure.h"
#include "game/level/FlyingEnemy.h"
#include "game/level/HoppingEnemy.h"
#include "game/level/JumpingEnemy.h"

namespace game {

namespace {

// The fields every enemy kind shares, under the same names on each kind.
template <typename T>
engine::ComponentTypeBuilder<T> WithEnemyFields(engine::ComponentTypeBuilder<T> b) {
    // The pointers name members of Enemy, so T must be Enemy or a class derived from it. A field
    // added here appears on all five enemy kinds at once, so its name must not clash with one that
    // a kind adds for itself below.
    b.Field("enemyType", &Enemy::enemyType)
        .Field("skin", &Enemy::skin)
        .Field("renderer", &Enemy::renderer)
        .Field("attackCanBeBlocked", &Enemy::attackCanBeBlocked)
        .Field("damageOnTouch", &Enemy::damageOnTouch)
        .Field("damageOnAttack", &Enemy::damageOnAttack)
        .Field("health", &Enemy::health)
        .Field("showHearts", &Enemy::showHearts)
        .Field("takingDamageColor", &Enemy::takingDamageColor)
        .Field("vanishOnDeath", &Enemy::vanishOnDeath)
        .Field("vanishFX", &Enemy::vanishFX)
        .Field("heartYOffset", &Enemy::heartYOffset)
        .Field("heartWidth", &Enemy::heartWidth)
        .Field("pfxOffset", &Enemy::pfxOffset);
    // The builder is taken and returned by value, which lets the caller keep it in a local and go
    // on adding fields to the same type.
    return b;
}

}  // namespace

// The braces give each kind its own scope, so the name b can be reused and a builder ends before
// the next kind is registered. Enemy itself has nothing to add beyond the shared fields.
void RegisterEnemyComponents() {
    { WithEnemyFields(engine::ComponentRegistry::Register<Enemy>()); }
    {
        auto b = WithEnemyFields(engine::ComponentRegistry::Register<BasicEnemy>());
        // The text names are separate from the C++ names: renaming a member leaves its string as
        // it was, and changing a string changes the name the registry knows.
        b.Field("attackDelay", &BasicEnemy::attackDelay)
            .Field("attackTrigger", &BasicEnemy::attackTrigger)
            .Field("timeBetweenProjectiles", &BasicEnemy::timeBetweenProjectiles)
            .Field("explodeRadius", &BasicEnemy::explodeRadius)
            .Field("explosionFX", &BasicEnemy::explosionFX)
            .Field("platformExplosionFX", &BasicEnemy::platformExplosionFX)
            .Field("projectileFX", &BasicEnemy::projectileFX)
            .Field("maxProjectiles", &BasicEnemy::maxProjectiles);
    }
    {
        auto b = WithEnemyFields(engine::ComponentRegistry::Register<FlyingEnemy>());
        // These come on top of the 14 shared fields, so FlyingEnemy ends up with 23.
        b.Field("attackTime", &FlyingEnemy::attackTime)
            .Field("distanceToTrigger", &FlyingEnemy::distanceToTrigger)
            .Field("offsetFromPlayer", &FlyingEnemy::offsetFromPlayer)
            .Field("lerpCurve", &FlyingEnemy::lerpCurve)
            .Field("flySpeed", &FlyingEnemy::flySpeed)
            .Field("groundOffset", &FlyingEnemy::groundOffset)
            .Field("useLocalOffset", &FlyingEnemy::useLocalOffset)
            .Field("localOffset", &FlyingEnemy::localOffset)
            .Field("attackTrigger", &FlyingEnemy::attackTrigger);
    }
    {
        auto b = WithEnemyFields(engine::ComponentRegistry::Register<HoppingEnemy>());
        // attackDelay and attackTrigger are also registered for BasicEnemy, but they are separate
        // members of each class; a change to one entry does not reach the other.
        b.Field("jumpCurve", &HoppingEnemy::jumpCurve)
            .Field("timeBetweenHops", &HoppingEnemy::timeBetweenHops)
            .Field("maxStepHeight", &HoppingEnemy::maxStepHeight)
            .Field("jumpHeight", &HoppingEnemy::jumpHeight)
            .Field("jumpSpeed", &HoppingEnemy::jumpSpeed)
            .Field("goesLeft", &HoppingEnemy::goesLeft)
            .Field("hopSoundEvent", &HoppingEnemy::hopSoundEvent)
            .Field("attackDelay", &HoppingEnemy::attackDelay)
            .Field("attackTrigger", &HoppingEnemy::attackTrigger);
    }
    {
        auto b = WithEnemyFields(engine::ComponentRegistry::Register<JumpingEnemy>());
        // jumpCurve, jumpSpeed and jumpHeight repeat names used by HoppingEnemy. They are bound to
        // JumpingEnemy's own members, so both lists need the edit when such a field changes in
        // both classes.
        b.Field("jumpCurve", &JumpingEnemy::jumpCurve)
            .Field("jumpSpeed", &JumpingEnemy::jumpSpeed)
            .Field("jumpHeight", &JumpingEnemy::jumpHeight)
            .Field("timingOffset", &JumpingEnemy::timingOffset)
            .Field("jumpAudioEvent", &JumpingEnemy::jumpAudioEvent)
            .Field("jumpTime", &JumpingEnemy::jumpTime);
    }
    // Each trigger exposes one field, its link to an enemy, so the chain can end on the temporary
    // builder.
    engine::ComponentRegistry::Register<AttackTrigger>().Field("enemy", &AttackTrigger::enemy);
    engine::ComponentRegistry::Register<EnemyOnscreenTrigger>().Field("enemy", &EnemyOnscreenTrigger::enemy);
    // Not passed through WithEnemyFields: a projectile gets none of the shared fields, such as
    // health or damageOnTouch.
    engine::ComponentRegistry::Register<EnemyProjectile>()
        .Field("totalTime", &EnemyProjectile::totalTime)
        .Field("speed", &EnemyProjectile::speed);
}

}  // namespace game

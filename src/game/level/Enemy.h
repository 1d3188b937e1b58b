#pragma once
// Base of every enemy placed in a level kit.
//
// Holds what all enemies share: their kind, health and the damage they deal,
// a row of heart icons over the enemy (one per point of health, switched to
// "Off" one by one as health drops), the red damage flash, the moment a hit
// lands (HitStop: the figure holds its pose and flashes white), death (effect,
// voice line, the coin-drop super power) and the reset a continue runs. The
// round's `enemies` list holds the enemies that joined when first enabled,
// for ResetAll. The kinds (BasicEnemy, FlyingEnemy, HoppingEnemy, JumpingEnemy)
// override the attack, reset and death steps and add their own movement.
//
// Who hurts an enemy: the player's weapons and projectiles call TakeDamage,
// a giant character's touch calls DieFromPlayer; both count towards the
// round's `enemiesKilled`. A bomb blowing itself up calls Die and does not.
//
// Units: world units, seconds of game time.
#include <span>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "services/FXTypes.h"

namespace engine {
class Animator;
class Renderer;
class World;
}  // namespace engine

namespace game {

class Figure;
class LevelPlayer;
class Round;

enum class EnemyType : int {
    Standing = 0,
    Flying = 1,
    Hopping = 2,
    Jumping = 3,
    Shooting = 4,
    Exploding = 5,
};

inline std::span<const engine::EnumMember<EnemyType>> EnumMembers(EnemyType) {
    static constexpr engine::EnumMember<EnemyType> kMembers[] = {
        {EnemyType::Standing, "Standing"}, {EnemyType::Flying, "Flying"},
        {EnemyType::Hopping, "Hopping"},   {EnemyType::Jumping, "Jumping"},
        {EnemyType::Shooting, "Shooting"}, {EnemyType::Exploding, "Exploding"},
    };
    return kMembers;
}

class Enemy : public engine::ComponentT<Enemy> {
    HOPRUN_COMPONENT("Enemy")

public:
    // Resource path of the heart icon (an object whose animator has "Off").
    static constexpr const char* kHeartTemplate = "Enemies/EnemyHeart";

    Enemy() = default;
    Enemy(const Enemy&) = default;

    // --- set on the template ----------------------------------------------
    EnemyType enemyType = EnemyType::Standing;
    // Found on the object or below it when not set.
    engine::Handle<Figure> skin;
    engine::Handle<engine::Renderer> renderer;
    // A raised shield stops this enemy's attacks and touches.
    bool attackCanBeBlocked = true;
    int damageOnTouch = 1;
    int damageOnAttack = 1;
    int health = 1;
    bool showHearts = true;
    engine::Color takingDamageColor{1, 0, 0, 1};
    // On death the picture goes off instead of the death animation.
    bool vanishOnDeath = false;
    services::FXTypes vanishFX = services::FXTypes::None;
    // Height of the heart row above the origin; half-width per health point.
    float heartYOffset = 1;
    float heartWidth = 0.2f;
    // Offset of the death, coin-drop and projectile effects from the origin.
    engine::Vec3 pfxOffset;

    // --- state ----------------------------------------------------------------
    int currentHealth = 1;
    bool isDead = false;
    int heartOn = 0;
    int heartOff = 0;
    // One entry per point of health: the heart objects and their animators.
    std::vector<engine::Handle<engine::GameObject>> heartObjects;
    std::vector<engine::Handle<engine::Animator>> hearts;
    bool heartsReady = false;

    // Reset() on every enemy in the round's list of `world` that is not
    // about to be destroyed, in joining order. An enemy joins the list when
    // it is first enabled (flyers never do) and leaves on destruction.
    static void ResetAll(engine::World& world);

    virtual void SpawnHearts();
    // Each heart's animator on or off (when the row exists).
    void EnableHearts(bool newState);
    // Each heart shown or hidden (when the row exists).
    void ShowHearts(bool newState);
    // "Off" on every heart whose index is at least currentHealth.
    void UpdateHearts();

    // Full health, picture on, idle, alive, flash off. Run by the kit's
    // recycle and by ResetAll.
    virtual void Reset();
    virtual void PlayerTouch();
    // Called by the enemy's attack range when the character enters it.
    virtual void Attack();
    // A hit from the player's weapon or projectile.
    virtual void TakeDamage(int damage);
    virtual void Die();
    // Picture off.
    virtual void Hide();
    // A death the player caused without a hit (a giant's touch).
    void DieFromPlayer();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // The common steps, for kinds that replace the step but reuse its parts.
    void FindParts();
    // Joins the round's `enemies` (once; a later enable keeps its place).
    void Register();
    // The first-activation step shared by kinds that keep it.
    void CommonFirstActivation();

    // Skin animations, skipped when the enemy has no skin.
    void PlayIdle();
    void PlayAttack();
    void PlayJump();
    void PlayDeath();
    void SetPictureOn(bool on);

    // The character an enemy may hurt: live, not waiting for destruction.
    LevelPlayer* LiveCharacter() const;
    // `character` takes an enemy's damage, reported as the enemy's.
    static void HurtCharacter(LevelPlayer& character, int damage, bool canBeBlocked);

    engine::Routine DamageFlash();

private:
    // Bookkeeping a copy does not inherit.
    struct OwnFlag {
        bool value = false;
        OwnFlag() = default;
        OwnFlag(const OwnFlag&) {}
        OwnFlag& operator=(const OwnFlag&) { return *this; }
    };
    // Set while a death the player caused runs, so Die credits the kill.
    OwnFlag m_deathFromPlayer;
};

}  // namespace game

#pragma once
// The player's character in a round: created by the session at the start
// kit's spawn pivot and destroyed at the end of the round.
//
// Movement: one tap, one hop one column (1 world unit) to the right along
// `hopCurve`; the hop target is found by a ray cast down into the next
// column, from `jumpHeight` above the feet. A hop into an empty column still
// counts (distance +1) and the fall follows; falling below y = 40 kills. The
// character stands on a moving platform's standing point and, after a hop
// onto it, rides along as a child of the platform's object.
//
// The game moves the character by setting positions in the fixed step; its
// Kinematic body and capsule collider are for contacts only. The visual (the
// art container) is detached at creation and follows the body each frame.
//
// Health: `maxHealth` hearts, damage and its exceptions (god mode, giant
// mode, a 0.1 s grace period after creation and each respawn, the shield and
// the first-hit super power), death by falling or by losing every heart,
// the extra-life revival, and giant mode ("TumoHuge"): colliders ×3, the
// giant figure, its music, and hopping by itself until a safe landing after
// its time is up.
//
// Units: world units (columns), seconds of game time; hop progress runs
// 0..1; `fallSpeed` is in units per fixed step.
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/level/DamageCause.h"
#include "game/level/LevelPlayer.h"
#include "game/progression/PowerupType.h"

namespace engine {
class CapsuleCollider2D;
class Collider2D;
class ParticleEmitter;
class PhysicsWorld;
class Renderer;
class Rigidbody2D;
class Transform;
struct Collision2D;
}  // namespace engine

namespace game {

class CharacterSkin;
class Enemy;
class Obstacle;
class Pickup;
class PlatformElement;
class PlatformMovement;
class PlatformVanisher;
class Round;
class Shield;
class Weapon;

class Character : public engine::ComponentT<Character, LevelPlayer> {
    HOPRUN_COMPONENT("Character")

public:
    // Below this height a falling character dies.
    static constexpr float kDeathHeight = 40.0f;
    // Damage and death requests this soon after creation or a respawn are ignored.
    static constexpr float kGracePeriod = 0.1f;
    // Hop probe: ray length, and how many more columns a giant probes.
    static constexpr float kHopProbeLength = 10000.0f;
    static constexpr int kGiantExtraProbes = 4;
    // Bind probe: ray length (from 2 × jumpHeight above).
    static constexpr float kBindProbeLength = 100.0f;
    // Radius of the moving-platform test at an empty hop target.
    static constexpr float kEmptyColumnProbeRadius = 0.3f;
    // Radius of the obstacle test before giant mode may end.
    static constexpr float kGiantEndObstacleRadius = 0.5f;
    // A falling character more than this below a moving platform's pivot is
    // not caught by it.
    static constexpr float kMovingCatchTolerance = 0.25f;
    // Giant mode: collider scale, and the longer time with TigerTanked.
    static constexpr float kGiantColliderScale = 3.0f;
    static constexpr float kTigerTankedFactor = 1.5f;

    // --- set on the template ------------------------------------------------
    bool isGod = false;
    engine::Handle<engine::GameObject> artContainer;
    engine::AnimationCurve hopCurve;
    engine::Vec3 artContainerOffset;
    float deathTime = 2;
    engine::Color damageFlashColour = engine::Color::White();
    engine::Handle<engine::GameObject> huge;
    float hugeSpeedMultiplier = 2;
    float hugeHopThreshold = 0.5f;
    engine::LayerMask obstacleLayer;
    float hopSpeed = 3;  // progress per second
    float jumpHeight = 2;
    engine::LayerMask platformLayers;
    float hopHeight = 0;                 // scale of hopCurve, units
    float artContainerLerpSpeed = 0.2f;  // fraction per frame
    engine::Handle<CharacterSkin> skin;
    float gravitySpeed = -9.8f;  // units per step, per second
    float maxTimeBetweenCoinPickupsForAudioPitch = 1.5f;
    std::string pickupSound = "SFX_Pickup_Coin";
    engine::Handle<engine::ParticleEmitter> dustEmitter;

    // --- read accessors -----------------------------------------------------
    int currentHealth() const { return m_currentHealth; }
    // Hearts when full: the template's, +1 with ExtraHeart.
    int maxHealth() const { return m_maxHealth; }
    bool isHopping() const { return m_isHopping; }
    bool isFalling() const { return m_isFalling; }
    // The round's one continue has been taken.
    bool hasContinued() const { return m_hasContinued; }
    void MarkContinued() { m_hasContinued = true; }
    // What hurt the character last; whoever deals damage or kills names it
    // (Hurt), the character's own falls and contacts set it themselves.
    // Cleared by a respawn.
    DamageCause lastDamageCause() const { return m_lastDamageCause; }
    // Hop progress 0..1 (above 1 on the landing step).
    float hopProgress() const { return m_hopProgress; }
    // Where the hop in flight (or the last one) ends.
    engine::Vec3 hopTargetPosition() const { return m_hopTargetPosition; }
    engine::Vec3 hopPreviousPosition() const { return m_hopPreviousPosition; }
    // Units per fixed step; negative is down.
    float fallSpeed() const { return m_fallSpeed; }
    // The character has stood on a platform at least once.
    bool firstBoundComplete() const { return m_firstBoundComplete; }
    // A bind is retried at every fixed step until a platform is found.
    bool recursiveBindQueued() const { return m_recursiveBindQueued; }
    // Game seconds since creation or the last respawn.
    float timeAlive() const { return m_timeAlive; }
    bool hasUsedMendedHeart() const { return m_hasUsedMendedHeart; }
    bool hasUsedExtraLife() const { return m_hasUsedExtraLife; }
    // Giant mode: the hop in flight changes height; the giant figure is
    // still shown (shrinking after the end); when giant mode ends (game time).
    bool hugeHop() const { return m_hugeHop; }
    bool hugeOnscreen() const { return m_hugeOnscreen; }
    float endHugeTime() const { return m_endHugeTime; }
    // Where the giant figure stays while it shrinks.
    engine::Vec3 tumoHugeRestingPosition() const { return m_tumoHugeRestingPosition; }
    // Where the visual goes; read by the level camera.
    engine::Vec3 artContainerPos() const { return m_artContainerPos; }
    PlatformMovement* movingPlatform() const { return m_movingPlatform.Get(); }
    Weapon* equippedWeapon() const { return m_equippedWeapon.Get(); }
    Shield* equippedShield() const { return m_equippedShield.Get(); }
    engine::CapsuleCollider2D* collider() const { return m_collider.Get(); }
    engine::Rigidbody2D* rb() const { return m_rb.Get(); }
    // The capsule's size and offset at normal size.
    engine::Vec2 colSize() const { return m_colSize; }
    engine::Vec2 colOffset() const { return m_colOffset; }
    engine::Renderer* tumoRenderer() const { return m_tumoRenderer.Get(); }
    // The giant figure's node, or none.
    engine::Transform* hugeTrans() const;

    // --- movement (CharacterHop.cpp) ----------------------------------------
    // Starts a hop; ignored while hopping, falling or dead (taps are not buffered).
    void TriggerHop();
    // Binds onto the platform below at the next fixed step (and forces the
    // camera offset when `forceCamera`).
    void QueuePlatformBind(bool forceCamera);
    // Binds at every fixed step until a platform is found below.
    void RecursiveBindQueue();
    // Starts falling at `initialVelocity` (units per step) unless already falling.
    void SetFalling(float initialVelocity);
    // Back onto the nearest spawn pivot, alive with full hearts.
    void Respawn();
    // Snaps onto `tmpMovingPlatform`'s standing point when given, else onto
    // the platform the ray finds below `newCollider`'s object (or below the
    // character when none is given).
    void BindToNearestPlatform(engine::Collider2D* newCollider, PlatformMovement* tmpMovingPlatform);
    // The hop target in the next column (up to five columns for a giant);
    // sets the platform fields, and isFalling when the column is empty.
    engine::Vec3 GetNextHopPosition();
    void UpdateHop();
    void UpdateFalling();
    void UpdateArtContainer();

    // --- health (CharacterHealth.cpp) ---------------------------------------
    // The round's weapon, shield and hearts.
    void LoadBaseStats();
    void TakeDamage(int damage, bool canBeBlocked);
    void AddHealth(int newHealth) override;
    // Dies (unless dead already or within the grace period): the death
    // animation, then the extra life or the end of the round after
    // `deathTime` game seconds. The round keeps the cause.
    void Die();
    void UseExtraLife();
    engine::Routine DamageFlash();
    // Starts (for `hugeTime` seconds, × 1.5 with TigerTanked) or ends giant mode.
    void SetHuge(bool newState, float hugeTime) override;
    void CoinSound();
    // Pays the milestones of the level reached at distance `dist` into the
    // round's counters; raises their counters (and a level unlock) in the save.
    void CheckForMilestone(int dist);
    // The shield exists and is blocking now.
    bool IsBlocking() const override;

    // --- combat (CharacterCombat.cpp) ---------------------------------------
    // Creates the round's shield and the save's equipped weapon as children.
    void InitCombatItems();
    // The HUD's attack button: ignored within the weapon's cooldown, while
    // dead or giant; ends a block (with endsOnHopOrAttack).
    void TriggerAttack();
    // The HUD's block button: ignored while the shield is not available, or
    // while dead, falling or giant.
    void TriggerBlock();
    // Replays the attack animation (a weapon's second strike or shot).
    void ForceAttackAnim();

    // --- the level's view (LevelPlayer) -----------------------------------
    void Hurt(int damage, bool canBeBlocked, DamageCause cause) override;
    void FallFromPlatform() override { SetFalling(0); }
    bool IsDead() const override { return m_isDead; }
    bool IsHuge() const override { return m_isHuge; }
    const PlatformElement* CurrentPlatform() const override { return m_currentPlatform.Get(); }
    const PlatformVanisher* VanishingPlatform() const override { return m_vanishingPlatform.Get(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void RemapReferences(const engine::CloneMap& map) override;
    // The whole fixed step and the visual's per-frame follow stop while the
    // game is paused (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }

private:
    engine::PhysicsWorld* Physics() const;
    float GameTime() const;
    void SetPositionTo(engine::Vec3 p);
    void DetachFromPlatform();
    // The landing step of a hop.
    void Land();
    // At a giant's landing: hop on, or end giant mode here.
    void ContinueOrEndGiantMode();
    void ObstacleContact(Obstacle& obstacle, engine::Collider2D& other);
    void EnemyContact(Enemy& enemy);
    void PickupContact(Pickup& pickup);
    bool HasPowerup(PowerupType powerup) const;
    void ShowSuperPower(PowerupType powerup);
    // The round this character plays in; null in a world without one.
    Round* ThisRound() const;

    // The template's hearts are bound here (see RegisterCharacterComponents).
    friend void RegisterCharacterComponents();
    int m_maxHealth = 3;

    // --- state --------------------------------------------------------------
    int m_currentHealth = 0;
    float m_hopProgress = 0;
    bool m_isHopping = false;
    bool m_isFalling = false;
    bool m_isHuge = false;
    bool m_hugeOnscreen = false;
    bool m_hugeHop = false;
    bool m_isDead = false;
    bool m_bindQueued = false;
    bool m_recursiveBindQueued = false;
    bool m_cameraOffsetQueued = false;
    engine::Vec3 m_hopTargetPosition;
    engine::Vec3 m_hopPreviousPosition;
    float m_fallSpeed = 0;
    bool m_firstBoundComplete = false;
    engine::Vec2 m_colSize;
    engine::Vec2 m_colOffset;
    bool m_hasContinued = false;
    engine::Handle<engine::Rigidbody2D> m_rb;
    // The character's own node; lives as long as this component.
    engine::Transform* m_trans = nullptr;
    engine::Vec3 m_artContainerPos;
    engine::Handle<engine::Renderer> m_tumoRenderer;
    engine::Handle<CharacterSkin> m_hugeSkin;
    float m_endHugeTime = 0;
    engine::Handle<engine::CapsuleCollider2D> m_collider;
    // The platform hopped to or stood on (hop target while a hop flies).
    engine::Handle<PlatformMovement> m_movingPlatform;
    engine::Handle<PlatformVanisher> m_vanishingPlatform;
    engine::Handle<PlatformElement> m_currentPlatform;
    engine::Vec3 m_tumoHugeRestingPosition;
    DamageCause m_lastDamageCause = DamageCause::None;
    engine::Handle<Weapon> m_equippedWeapon;
    engine::Handle<Shield> m_equippedShield;
    bool m_hasUsedMendedHeart = false;
    float m_timeAlive = 0;
    bool m_hasUsedExtraLife = false;
    // Game time of the last coin picked up: a new run of coins within
    // maxTimeBetweenCoinPickupsForAudioPitch climbs in pitch.
    float m_lastCoinPickupTime = 0;
};

}  // namespace game

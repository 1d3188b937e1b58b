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

    // The live character; none between rounds.
    static engine::Handle<Character> instance;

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
    int maxHealth = 3;
    static float lastCoinPickupTime;
    float maxTimeBetweenCoinPickupsForAudioPitch = 1.5f;
    std::string pickupSound = "SFX_Pickup_Coin";

    // --- state --------------------------------------------------------------
    int currentHealth = 0;
    float hopProgress = 0;
    bool isHopping = false;
    bool isFalling = false;
    bool isHuge = false;
    bool hugeOnscreen = false;
    bool hugeHop = false;
    bool isDead = false;
    bool bindQueued = false;
    bool recursiveBindQueued = false;
    bool cameraOffsetQueued = false;
    engine::Vec3 hopTargetPosition;
    engine::Vec3 hopPreviousPosition;
    float fallSpeed = 0;
    bool firstBoundComplete = false;
    engine::Vec2 colSize;
    engine::Vec2 colOffset;
    bool hasContinued = false;
    engine::Handle<engine::Rigidbody2D> rb;
    // The character's own node; lives as long as this component.
    engine::Transform* trans = nullptr;
    // Where the visual goes; read by the level camera.
    engine::Vec3 artContainerPos;
    engine::Handle<engine::Renderer> tumoRenderer;
    engine::Handle<CharacterSkin> hugeSkin;
    float endHugeTime = 0;
    engine::Handle<engine::CapsuleCollider2D> collider;
    // The platform hopped to or stood on (hop target while a hop flies).
    engine::Handle<PlatformMovement> movingPlatform;
    engine::Handle<PlatformVanisher> vanishingPlatform;
    engine::Handle<PlatformElement> currentPlatform;
    engine::Vec3 tumoHugeRestingPosition;
    engine::Handle<engine::ParticleEmitter> dustEmitter;
    // Round counters: never reset by a respawn.
    int distance = 0;
    int coinsCollected = 0;
    int gemsCollected = 0;
    int keysCollected = 0;
    int specialKeysCollected = 0;
    int enemiesKilled = 0;
    // What hurt the character last; whoever deals damage or kills sets it
    // just before calling TakeDamage or Die. Cleared by a respawn.
    DamageCause lastDamageCause = DamageCause::None;
    engine::Handle<Weapon> equippedWeapon;
    engine::Handle<Shield> equippedShield;
    bool hasUsedMendedHeart = false;
    float timeAlive = 0;
    bool hasUsedExtraLife = false;

    // --- movement -----------------------------------------------------------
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

    // --- health -------------------------------------------------------------
    // The round's weapon, shield and hearts.
    void LoadBaseStats();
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
    void TakeDamage(int damage, bool canBeBlocked);
    void AddHealth(int newHealth) override;
    void Die();
    void UseExtraLife();
    engine::Routine DamageFlash();
    // Starts (for `hugeTime` seconds, × 1.5 with TigerTanked) or ends giant mode.
    void SetHuge(bool newState, float hugeTime) override;
    void CoinSound();
    // Pays the milestones reached at distance `dist` (the milestones issue
    // fills it in).
    void CheckForMilestone(int dist);
    // The shield exists and is blocking now.
    bool IsBlocking() const override;

    // --- the level's view (LevelPlayer) -----------------------------------
    void Hurt(int damage, bool canBeBlocked, DamageCause cause) override;
    void FallFromPlatform() override { SetFalling(0); }
    bool IsDead() const override { return isDead; }
    bool IsHuge() const override { return isHuge; }
    const PlatformElement* CurrentPlatform() const override { return currentPlatform.Get(); }
    const PlatformVanisher* VanishingPlatform() const override { return vanishingPlatform.Get(); }

    // The giant figure's node, or none.
    engine::Transform* hugeTrans() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void RemapReferences(const engine::CloneMap& map) override;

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
    static bool HasPowerup(PowerupType powerup);
    static void ShowSuperPower(PowerupType powerup);
};

}  // namespace game

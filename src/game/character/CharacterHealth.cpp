// The character's hearts, damage, death, the extra-life revival, the damage
// flash, giant mode, the coin sound and the contacts with obstacles,
// enemies, pickups and (while falling) platforms.
#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/Character.h"
#include "game/character/CharacterSkin.h"
#include "game/character/Shield.h"
#include "game/level/Enemy.h"
#include "game/level/EnemyProjectile.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/level/PlatformMovement.h"
#include "game/level/Slime.h"
#include "game/session/Global.h"
#include "game/session/KitManager.h"
#include "game/session/LevelCam.h"
#include "services/FXMaster.h"
#include "ui/screens/HudPanel.h"

namespace game {

using engine::audio::Audio;

namespace {
constexpr const char* kTagObstacle = "Obstacle";
constexpr const char* kTagEnemy = "Enemy";
constexpr const char* kTagPickup = "Pickup";
constexpr const char* kTagPlatform = "Platform";
// Frames each flash step lasts.
constexpr int kFlashFrames = 2;
}  // namespace

bool Character::HasPowerup(PowerupType powerup) {
    return Global::HasPowerup(powerup);
}

void Character::ShowSuperPower(PowerupType powerup) {
    if (HudPanel* hud = HudPanel::instance.Get()) hud->ShowSuperPower(powerup);
}

void Character::LoadBaseStats() {
    InitCombatItems();
    currentHealth = maxHealth;
    if (HasPowerup(PowerupType::ExtraHeart)) {
        maxHealth += 1;
        currentHealth = maxHealth;
        ShowSuperPower(PowerupType::ExtraHeart);
    }
}

// The milestone prizes are paid here by the milestones issue.
void Character::CheckForMilestone(int /*dist*/) {}

void Character::TakeDamage(int damage, bool canBeBlocked) {
    if (isDead || isGod || isHuge || timeAlive < kGracePeriod) return;
    if (canBeBlocked && IsBlocking()) damage = equippedShield->DamageShield(damage);
    // Used up by the first call that gets this far, whatever the damage.
    if (!hasUsedMendedHeart && HasPowerup(PowerupType::CanTakeFirstHit)) {
        hasUsedMendedHeart = true;
        ShowSuperPower(PowerupType::CanTakeFirstHit);
        damage = 0;
    }
    StartRoutine(DamageFlash());
    currentHealth -= damage;
    if (currentHealth <= 0) Die();
}

void Character::Hurt(int damage, bool canBeBlocked, DamageCause cause) {
    lastDamageCause = cause;
    TakeDamage(damage, canBeBlocked);
}

void Character::AddHealth(int newHealth) {
    currentHealth = std::min(maxHealth, currentHealth + newHealth);
}

void Character::Die() {
    if (isDead || timeAlive < kGracePeriod) return;
    if (HudPanel* hud = HudPanel::instance.Get()) hud->ShowPauseButton(false);
    if (isHuge) SetHuge(false, 5);

    const bool revive = !hasUsedExtraLife && HasPowerup(PowerupType::ExtraLife);
    if (revive) hasUsedExtraLife = true;
    isDead = true;
    if (CharacterSkin* s = skin.Get()) s->PlayDeathAnim();
    // Game time: the delay waits while the game is paused.
    Invoke(revive ? "UseExtraLife" : "ShowEOR", deathTime);
    Audio::Play("SFX_Player_Death_Gen");
}

void Character::UseExtraLife() {
    ShowSuperPower(PowerupType::ExtraLife);
    if (Slime* slime = Slime::instance.Get()) slime->Reset();
    Respawn();
    if (KitManager* kits = KitManager::instance.Get())
        kits->ResetAllKits();
    else
        engine::Log::Warning("Extra life without a kit manager: the level's kits are not restored");
}

engine::Routine Character::DamageFlash() {
    // On, off, on, off, two frames apart; overlapping flashes are allowed.
    for (int i = 0; i < 4; ++i) {
        if (CharacterSkin* s = skin.Get()) s->SetFlash(damageFlashColour, i % 2 == 0);
        if (i < 3) co_await engine::WaitFrames{kFlashFrames};
    }
}

void Character::SetHuge(bool newState, float hugeTime) {
    isHuge = newState;
    if (engine::GameObject* art = artContainer.Get()) art->SetActive(!newState);
    LevelCam* cam = LevelCam::instance.Get();
    engine::CapsuleCollider2D* capsule = collider.Get();

    if (!newState) {
        if (cam != nullptr) cam->ShowTumoHugeBackground(false);
        tumoHugeRestingPosition = trans->position();
        if (CharacterSkin* s = hugeSkin.Get()) s->ShrinkTumoHuge();
        if (capsule != nullptr) {
            capsule->size = colSize;
            capsule->offset = colOffset;
        }
        return;
    }

    if (HasPowerup(PowerupType::TigerTanked)) {
        ShowSuperPower(PowerupType::TigerTanked);
        hugeTime *= kTigerTankedFactor;
    }
    if (cam != nullptr) cam->ShowTumoHugeBackground(true);
    Audio::Stop("MUS_Gameplay_Lp");
    Audio::SetCategoryVolume("SFX_Player", 0);
    Audio::Play("MUS_Sting_TumoHuge_Start");
    Audio::Play("MUS_Sting_TumoHuge_Loop");
    endHugeTime = GameTime() + hugeTime;
    if (CharacterSkin* s = hugeSkin.Get()) s->PlayRunAnim();
    if (engine::Transform* giant = hugeTrans()) giant->SetPosition(trans->position());
    hugeOnscreen = true;
    if (capsule != nullptr) {
        capsule->size = colSize * kGiantColliderScale;
        capsule->offset = colOffset * kGiantColliderScale;
    }
    if (engine::GameObject* giant = huge.Get()) giant->SetActive(true);
    if (!isHopping) TriggerHop();
}

void Character::ContinueOrEndGiantMode() {
    const bool timeUp = GameTime() > endHugeTime;
    if (timeUp) {
        engine::PhysicsWorld* physics = Physics();
        const bool obstacleNear =
            physics != nullptr &&
            physics->OverlapCircle(trans->position().xy(), kGiantEndObstacleRadius, obstacleLayer) != nullptr;
        if (obstacleNear) {
            TriggerHop();
            return;
        }
    }
    if (!timeUp || vanishingPlatform || movingPlatform) {
        TriggerHop();
        return;
    }
    // A safe landing after the time is up: back to normal size here.
    SetHuge(false, 5);
    Audio::SetCategoryVolume("SFX_Player", 1);
    Audio::Stop("MUS_Sting_TumoHuge_Start");
    Audio::Stop("MUS_Sting_TumoHuge_Loop");
    Audio::Play("MUS_Sting_TumoHuge_End");
    Audio::Play("MUS_Gameplay_Lp");
    tumoHugeRestingPosition = trans->position();
}

void Character::CoinSound() {
    const float now = GameTime();
    if (now > lastCoinPickupTime + maxTimeBetweenCoinPickupsForAudioPitch) {
        // A new run of coins starts again from the lowest pitch.
        if (engine::audio::AudioItem* item = Audio::GetAudioItem(pickupSound)) item->SetLastChosenVariant(-1);
    }
    Audio::Play(pickupSound);
    lastCoinPickupTime = now;
}

void Character::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag(kTagObstacle)) {
        if (Obstacle* obstacle = object.GetComponentInParent<Obstacle>())
            ObstacleContact(*obstacle, other);
        else
            engine::Log::Warningf("'{}' is tagged Obstacle but has no Obstacle", object.name());
    } else if (object.CompareTag(kTagEnemy)) {
        if (Enemy* enemy = object.GetComponentInParent<Enemy>())
            EnemyContact(*enemy);
        else
            engine::Log::Warningf("'{}' is tagged Enemy but has no Enemy", object.name());
    } else if (object.CompareTag(kTagPickup)) {
        if (Pickup* pickup = object.GetComponentInParent<Pickup>())
            PickupContact(*pickup);
        else
            engine::Log::Warningf("'{}' is tagged Pickup but has no Pickup", object.name());
    }
}

void Character::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider == nullptr) return;
    engine::Collider2D& other = *collision.collider;
    engine::GameObject& object = other.gameObject();
    if (isFalling && object.CompareTag(kTagPlatform)) {
        PlatformMovement* mover = object.GetComponentInParent<PlatformMovement>();
        // A moving platform whose pivot is well above the falling character
        // does not catch it.
        if (mover != nullptr && trans->position().y < mover->transform().position().y - kMovingCatchTolerance)
            return;
        BindToNearestPlatform(&other, mover);
        return;
    }
    if (object.CompareTag(kTagEnemy)) {
        if (Enemy* enemy = object.GetComponentInParent<Enemy>()) EnemyContact(*enemy);
    }
}

void Character::ObstacleContact(Obstacle& obstacle, engine::Collider2D& other) {
    // The slime's touch is reported as the slime's. A character already
    // falling has missed its platform: the slime below only ends that fall
    // early, and the round still ends as a fall.
    const bool isSlime = obstacle.gameObject().GetComponentInParent<Slime>(true) != nullptr;
    const bool slimeEndsFall = isSlime && isFalling;
    const DamageCause slimeCause = slimeEndsFall ? DamageCause::Fall : DamageCause::Slime;
    if (obstacle.instaDeath && !isGod && timeAlive > kGracePeriod) {
        lastDamageCause = isSlime ? slimeCause : DamageCause::InstantDeath;
        if (slimeEndsFall && !isDead) Audio::Play("MUS_Sting_PlayerDeath");
        currentHealth = 0;
        Die();
        return;
    }
    if (!isDead && !obstacle.hitPlayerSound.empty()) Audio::Play(obstacle.hitPlayerSound);
    const bool blocked = obstacle.canBeBlocked && IsBlocking();
    // Taken before the touch: an obstacle knocked away by the shield has its
    // collider switched off afterwards.
    const engine::Vec2 impactPoint = blocked ? other.ClosestPoint(trans->position().xy()) : engine::Vec2{};
    if (!blocked) {
        // An enemy's thrown projectile hurts as an obstacle, but the enemy threw it.
        const bool thrown = obstacle.gameObject().GetComponent<EnemyProjectile>() != nullptr;
        lastDamageCause = isSlime ? slimeCause : thrown ? DamageCause::Enemy : DamageCause::Hazard;
        TakeDamage(obstacle.damage, false);
    }
    obstacle.TouchedFromPlayer();
    if (blocked) services::FXMaster::EmitFX(world(), services::FXTypes::ShieldImpact, impactPoint);
}

void Character::EnemyContact(Enemy& enemy) {
    if (enemy.isDead) return;
    if (isHuge) {
        enemy.DieFromPlayer();  // a giant's kill counts for the round
    } else if (enemy.attackCanBeBlocked && IsBlocking()) {
        enemy.PlayerTouch();
    } else {
        enemy.PlayerTouch();
        lastDamageCause = DamageCause::Enemy;
        TakeDamage(enemy.damageOnTouch, false);
        Audio::Play("SFX_Player_Impact_Gen");
    }
}

void Character::PickupContact(Pickup& pickup) {
    // A pickup already taken (its collider may still be reporting this
    // step) must not pay twice.
    if (pickup.collectOnWeaponHitOnly || pickup.collected) return;
    pickup.Collect();
    if (pickup.pickupFX == services::FXTypes::CoinPickup) {
        coinsCollected += pickup.pickupValue;
        CoinSound();
        if (HudPanel* hud = HudPanel::instance.Get()) hud->UpdateCoins(coinsCollected);
    }
}

}  // namespace game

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
#include "game/level/Round.h"
#include "game/level/Slime.h"
#include "game/progression/Currency.h"
#include "game/progression/GameTables.h"
#include "game/progression/SaveGame.h"
#include "services/FXMaster.h"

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

bool Character::HasPowerup(PowerupType powerup) const {
    const Round* round = ThisRound();
    return round != nullptr && round->loadout.HasPowerup(powerup);
}

void Character::ShowSuperPower(PowerupType powerup) {
    if (Round* round = ThisRound()) round->events.SuperPowerShown(powerup);
}

void Character::LoadBaseStats() {
    InitCombatItems();
    m_currentHealth = m_maxHealth;
    if (HasPowerup(PowerupType::ExtraHeart)) {
        m_maxHealth += 1;
        m_currentHealth = m_maxHealth;
        ShowSuperPower(PowerupType::ExtraHeart);
    }
}

// Pays the milestones at this landing's distance into the round's counters.
// The level unlock and the milestone counters change the live save at once
// (stored with its next save); the round's counters are credited when the
// round ends.
void Character::CheckForMilestone(int dist) {
    GameTables* tables = world().GetService<GameTables>();
    if (tables == nullptr || tables->milestones.empty()) return;
    const std::vector<MilestonePayment> paid = MilestonesReachedAt(tables->milestones, dist);
    if (paid.empty()) return;
    Round* round = ThisRound();
    SaveGame* saves = world().GetService<SaveGame>();
    for (const MilestonePayment& p : paid) {
        if (round != nullptr) round->events.MilestoneReached(p.index);
        if (round != nullptr) {
            RoundStats& stats = round->stats;
            switch (p.reward) {
                case MilestoneReward::Coins:
                    stats.coinsCollected = SaturatingAdd(stats.coinsCollected, p.amount);
                    round->events.CoinsChanged(stats.coinsCollected);
                    break;
                case MilestoneReward::Gems:
                    stats.gemsCollected = SaturatingAdd(stats.gemsCollected, p.amount);
                    round->events.GemsChanged(stats.gemsCollected);
                    break;
                case MilestoneReward::StandardKey:
                    stats.keysCollected = SaturatingAdd(stats.keysCollected, p.amount);
                    break;
                case MilestoneReward::SpecialKey:
                    stats.specialKeysCollected = SaturatingAdd(stats.specialKeysCollected, p.amount);
                    break;
                default:
                    break;
            }
        }
        if (p.reward != MilestoneReward::None) Audio::Play("UI_ProgressMeterHit");
        if (saves != nullptr) {
            CharacterSave& record = saves->record();
            // A level bought in the store before its milestone is reached
            // stays listed once.
            if (p.reward == MilestoneReward::LevelUnlock &&
                std::find(record.levelsUnlocked.begin(), record.levelsUnlocked.end(), p.amount) ==
                    record.levelsUnlocked.end())
                record.levelsUnlocked.push_back(p.amount);
            record.IncrementMilestone(tables->milestoneLevel, p.index);
        }
    }
    if (round != nullptr) round->events.MilestoneProgress(true);
}

void Character::TakeDamage(int damage, bool canBeBlocked) {
    if (m_isDead || isGod || m_isHuge || m_timeAlive < kGracePeriod) return;
    if (canBeBlocked && IsBlocking()) damage = m_equippedShield->DamageShield(damage);
    // Used up by the first call that gets this far, whatever the damage.
    if (!m_hasUsedMendedHeart && HasPowerup(PowerupType::CanTakeFirstHit)) {
        m_hasUsedMendedHeart = true;
        ShowSuperPower(PowerupType::CanTakeFirstHit);
        damage = 0;
    }
    StartRoutine(DamageFlash());
    // Hearts never go below none: a two-heart hit on the last heart is a death, not -1.
    m_currentHealth = std::max(0, m_currentHealth - damage);
    if (m_currentHealth == 0) Die();
}

void Character::Hurt(int damage, bool canBeBlocked, DamageCause cause) {
    m_lastDamageCause = cause;
    TakeDamage(damage, canBeBlocked);
}

void Character::AddHealth(int newHealth) {
    m_currentHealth = std::min(m_maxHealth, m_currentHealth + newHealth);
}

void Character::Die() {
    if (m_isDead || m_timeAlive < kGracePeriod) return;
    Round* round = ThisRound();
    if (round != nullptr) {
        round->events.PauseButtonShown(false);
        // Every death, so a continue's second death is the one the round ends with.
        round->stats.deathCause = m_lastDamageCause;
    }
    if (m_isHuge) SetHuge(false, 5);

    const bool revive = !m_hasUsedExtraLife && HasPowerup(PowerupType::ExtraLife);
    if (revive) m_hasUsedExtraLife = true;
    m_isDead = true;
    if (CharacterSkin* s = skin.Get()) s->PlayDeathAnim();
    // Game time: the delay waits while the game is paused.
    Invoke(revive ? "UseExtraLife" : "ShowEOR", deathTime);
    Audio::Play("SFX_Player_Death_Gen");
}

void Character::UseExtraLife() {
    ShowSuperPower(PowerupType::ExtraLife);
    Round* round = ThisRound();
    if (Slime* slime = round != nullptr ? round->slime.Get() : nullptr) slime->Reset();
    Respawn();
    if (RoundHost* host = round != nullptr ? round->host.Get() : nullptr)
        host->ResetAllKits();
    else
        engine::Log::Warning("Extra life without a session: the level's kits are not restored");
}

engine::Routine Character::DamageFlash() {
    // On, off, on, off, two frames apart; overlapping flashes are allowed.
    for (int i = 0; i < 4; ++i) {
        if (CharacterSkin* s = skin.Get()) s->SetFlash(damageFlashColour, i % 2 == 0);
        if (i < 3) co_await engine::WaitFrames{kFlashFrames};
    }
}

void Character::SetHuge(bool newState, float hugeTime) {
    m_isHuge = newState;
    if (engine::GameObject* art = artContainer.Get()) art->SetActive(!newState);
    Round* round = ThisRound();
    RoundHost* host = round != nullptr ? round->host.Get() : nullptr;
    engine::CapsuleCollider2D* capsule = m_collider.Get();

    if (!newState) {
        if (host != nullptr) host->ShowTumoHugeBackground(false);
        m_tumoHugeRestingPosition = m_trans->position();
        if (CharacterSkin* s = m_hugeSkin.Get()) s->ShrinkTumoHuge();
        if (capsule != nullptr) {
            capsule->SetSize(m_colSize);
            capsule->SetOffset(m_colOffset);
        }
        return;
    }

    if (HasPowerup(PowerupType::TigerTanked)) {
        ShowSuperPower(PowerupType::TigerTanked);
        hugeTime *= kTigerTankedFactor;
    }
    if (host != nullptr) host->ShowTumoHugeBackground(true);
    Audio::Stop("MUS_Gameplay_Lp");
    Audio::SetCategoryVolume("SFX_Player", 0);
    Audio::Play("MUS_Sting_TumoHuge_Start");
    Audio::Play("MUS_Sting_TumoHuge_Loop");
    m_endHugeTime = GameTime() + hugeTime;
    if (CharacterSkin* s = m_hugeSkin.Get()) s->PlayRunAnim();
    if (engine::Transform* giant = hugeTrans()) giant->SetPosition(m_trans->position());
    m_hugeOnscreen = true;
    if (capsule != nullptr) {
        capsule->SetSize(m_colSize * kGiantColliderScale);
        capsule->SetOffset(m_colOffset * kGiantColliderScale);
    }
    if (engine::GameObject* giant = huge.Get()) giant->SetActive(true);
    if (!m_isHopping) TriggerHop();
}

void Character::ContinueOrEndGiantMode() {
    const bool timeUp = GameTime() > m_endHugeTime;
    if (timeUp) {
        engine::PhysicsWorld* physics = Physics();
        const bool obstacleNear =
            physics != nullptr &&
            physics->OverlapCircle(m_trans->position().xy(), kGiantEndObstacleRadius, obstacleLayer) != nullptr;
        if (obstacleNear) {
            TriggerHop();
            return;
        }
    }
    if (!timeUp || m_vanishingPlatform || m_movingPlatform) {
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
    m_tumoHugeRestingPosition = m_trans->position();
}

void Character::CoinSound() {
    const float now = GameTime();
    if (now > m_lastCoinPickupTime + maxTimeBetweenCoinPickupsForAudioPitch) {
        // A new run of coins starts again from the lowest pitch.
        if (engine::audio::AudioItem* item = Audio::GetAudioItem(pickupSound)) item->SetLastChosenVariant(-1);
    }
    Audio::Play(pickupSound);
    m_lastCoinPickupTime = now;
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
    if (m_isFalling && object.CompareTag(kTagPlatform)) {
        PlatformMovement* mover = object.GetComponentInParent<PlatformMovement>();
        // A moving platform whose pivot is well above the falling character
        // does not catch it.
        if (mover != nullptr && m_trans->position().y < mover->transform().position().y - kMovingCatchTolerance)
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
    const bool slimeEndsFall = isSlime && m_isFalling;
    const DamageCause slimeCause = slimeEndsFall ? DamageCause::Fall : DamageCause::Slime;
    if (obstacle.instaDeath && !isGod && m_timeAlive > kGracePeriod) {
        m_lastDamageCause = isSlime ? slimeCause : DamageCause::InstantDeath;
        if (slimeEndsFall && !m_isDead) Audio::Play("MUS_Sting_PlayerDeath");
        m_currentHealth = 0;
        Die();
        return;
    }
    if (!m_isDead && !obstacle.hitPlayerSound.empty()) Audio::Play(obstacle.hitPlayerSound);
    const bool blocked = obstacle.canBeBlocked && IsBlocking();
    // Taken before the touch: an obstacle knocked away by the shield has its
    // collider switched off afterwards.
    const engine::Vec2 impactPoint = blocked ? other.ClosestPoint(m_trans->position().xy()) : engine::Vec2{};
    if (!blocked) {
        // An enemy's thrown projectile hurts as an obstacle, but the enemy threw it.
        const bool thrown = obstacle.gameObject().GetComponent<EnemyProjectile>() != nullptr;
        m_lastDamageCause = isSlime ? slimeCause : thrown ? DamageCause::Enemy : DamageCause::Hazard;
        TakeDamage(obstacle.damage, false);
    }
    obstacle.TouchedFromPlayer();
    if (blocked) services::FXMaster::EmitFX(world(), services::FXTypes::ShieldImpact, impactPoint);
}

void Character::EnemyContact(Enemy& enemy) {
    if (enemy.isDead) return;
    if (m_isHuge) {
        enemy.DieFromPlayer();  // a giant's kill counts for the round
    } else if (enemy.attackCanBeBlocked && IsBlocking()) {
        enemy.PlayerTouch();
    } else {
        enemy.PlayerTouch();
        m_lastDamageCause = DamageCause::Enemy;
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
        Round* round = ThisRound();
        if (round != nullptr) round->stats.coinsCollected += pickup.pickupValue;
        CoinSound();
        if (round != nullptr) round->events.CoinsChanged(round->stats.coinsCollected);
    }
}

}  // namespace game

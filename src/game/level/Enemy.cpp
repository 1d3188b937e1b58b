#include "game/level/Enemy.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/level/Figure.h"
#include "game/level/HitStop.h"
#include "game/level/LevelPlayer.h"
#include "game/level/Round.h"
#include "services/FXMaster.h"

namespace game {

using engine::audio::Audio;

namespace {
// Frames each step of the damage flash lasts.
constexpr int kFlashFrames = 2;
constexpr const char* kHeartOffTrigger = "Off";
constexpr const char* kHeartOnTrigger = "On";

const Loadout kNoLoadout;

const Loadout& LoadoutOf(const engine::World& world) {
    const Round* round = Round::Of(world);
    return round != nullptr ? round->loadout : kNoLoadout;
}

void ShowSuperPower(const engine::World& world, PowerupType powerup) {
    if (Round* round = Round::Of(world)) round->events.SuperPowerShown(powerup);
}
}  // namespace

void Enemy::RemapReferences(const engine::CloneMap& map) {
    map.Remap(skin);
    map.Remap(renderer);
    for (auto& h : heartObjects) map.Remap(h);
    for (auto& h : hearts) map.Remap(h);
}

void Enemy::Register() {
    // Behaviour switched on and off by the on-screen trigger keeps the
    // enemy's first place in the list (and ResetAll resets it once).
    // Joining at the first enable, not at Awake, is what the list has always
    // meant: an enemy that never came into view is left alone by a continue.
    if (Round* round = Round::Of(world())) round->enemies.Add(*this);
}

void Enemy::ResetAll(engine::World& world) {
    Round* round = Round::Of(world);
    if (round == nullptr) return;
    // A reset may switch objects on and off; the list walks a snapshot.
    round->enemies.ForEach([](Enemy& e) {
        if (!e.IsDestroyPending()) e.Reset();
    });
}

void Enemy::FindParts() {
    // Before the hearts exist: their pictures must not be taken for the enemy's.
    if (!skin) skin = gameObject().GetComponentInChildren<Figure>(true);
    if (!renderer) renderer = gameObject().GetComponentInChildren<engine::Renderer>(true);
}

void Enemy::Awake() {
    FindParts();
    // Full health from the start: flyers and hoppers skip the first
    // activation's reset, and must not start with the field's default.
    currentHealth = health;
    // Looked up here for every kind: flyers and hoppers skip the common
    // first activation, and their hearts must still go "Off".
    heartOn = engine::Animator::StringToHash(kHeartOnTrigger);
    heartOff = engine::Animator::StringToHash(kHeartOffTrigger);
    // A copy of a live enemy carries its (remapped) heart row already.
    if (!heartsReady) SpawnHearts();
}

void Enemy::Start() {
    CommonFirstActivation();
}

void Enemy::CommonFirstActivation() {
    if (health <= 1) showHearts = false;
    // A row that is not used is not shown either.
    if (!showHearts) ShowHearts(false);
    heartOn = engine::Animator::StringToHash(kHeartOnTrigger);
    heartOff = engine::Animator::StringToHash(kHeartOffTrigger);
    Reset();
}

void Enemy::OnEnable() {
    Register();
    if (showHearts) EnableHearts(true);
}

void Enemy::OnDestroy() {
    if (Round* round = Round::Of(world())) round->enemies.Remove(*this);
}

void Enemy::SpawnHearts() {
    const int count = std::max(health, 0);
    heartObjects.clear();
    hearts.clear();
    engine::Assets* assets = world().GetService<engine::Assets>();
    std::shared_ptr<const engine::Template> heart = assets ? assets->LoadTemplate(kHeartTemplate) : nullptr;
    if (!heart) {
        engine::Log::Warningf("{}: no heart template '{}'; the enemy shows no hearts", gameObject().name(),
                              kHeartTemplate);
        return;
    }
    engine::Transform& self = transform();
    const float halfWidth = count >= 2 ? heartWidth * static_cast<float>(count) : 0.0f;
    const engine::Vec3 centre = self.position() + engine::Vec3(0, heartYOffset, 0);
    const engine::Vec3 left = centre - engine::Vec3(halfWidth, 0, 0);
    const engine::Vec3 right = centre + engine::Vec3(halfWidth, 0, 0);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* icon = assets->Instantiate(*heart, &self);
        if (icon == nullptr) continue;
        const float f = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1);
        icon->transform().SetPosition(count == 1 ? centre : engine::Vec3::Lerp(left, right, f));
        heartObjects.emplace_back(icon);
        hearts.emplace_back(icon->GetComponentInChildren<engine::Animator>(true));
    }
    heartsReady = true;
    EnableHearts(false);
    // A row the enemy will not use stays out of sight from the start.
    if (!showHearts || health <= 1) ShowHearts(false);
}

void Enemy::EnableHearts(bool newState) {
    if (!heartsReady) return;
    for (auto& h : hearts)
        if (engine::Animator* a = h.Get()) a->SetEnabled(newState);
}

void Enemy::ShowHearts(bool newState) {
    if (!heartsReady) return;
    for (auto& h : heartObjects)
        if (engine::GameObject* go = h.Get()) go->SetActive(newState);
}

void Enemy::UpdateHearts() {
    if (!heartsReady) return;
    for (size_t i = 0; i < hearts.size(); ++i) {
        if (static_cast<int>(i) < currentHealth) continue;
        if (engine::Animator* a = hearts[i].Get()) a->SetTrigger(heartOff);
    }
}

void Enemy::Reset() {
    currentHealth = health;
    SetPictureOn(true);
    PlayIdle();
    isDead = false;
    if (Figure* s = skin.Get()) s->SetFlash(takingDamageColor, false);
    if (HitStop* stop = gameObject().GetComponent<HitStop>()) stop->End();
}

void Enemy::PlayerTouch() {}

void Enemy::Attack() {}

void Enemy::TakeDamage(int damage) {
    if (isDead) return;
    engine::Random& random = world().random();
    const Loadout& loadout = LoadoutOf(world());
    // Nine draws in ten crit with CritChance10 ("r > 0.1"), as the game
    // has always played.
    bool crit = false;
    if (loadout.HasMod(WeaponMods::CritChance10) && random.Value() > 0.1f) {
        currentHealth = 0;
        crit = true;
    }
    if (!crit && loadout.HasMod(WeaponMods::CritChance15) && random.Value() > 0.15f) currentHealth = 0;

    if (loadout.HasMod(WeaponMods::Damage1))
        damage += 1;
    else if (loadout.HasMod(WeaponMods::Damage2))
        damage += 2;

    currentHealth -= damage;
    if (showHearts) UpdateHearts();
    // The hearts show the first subtraction only.
    if (loadout.HasPowerup(PowerupType::EnemiesTakeMoreDamage)) {
        currentHealth -= damage;
        ShowSuperPower(world(), PowerupType::EnemiesTakeMoreDamage);
    }

    // The hit's moment, killing or not; an enemy whose behaviour is off
    // (out of view) takes the hit unseen.
    if (isActiveAndEnabled()) {
        Figure* figure = skin.Get();
        HitStop::Begin(
            gameObject(), renderer.Get(),
            figure != nullptr ? figure->gameObject().GetComponent<engine::SkeletonAnimation>() : nullptr);
    }
    if (currentHealth <= 0) {
        m_deathFromPlayer.value = true;
        Die();
        m_deathFromPlayer.value = false;
    } else if (isActiveAndEnabled()) {
        // An enemy whose behaviour is off (out of view) takes the hit unseen.
        StartRoutine(DamageFlash());
    }
}

void Enemy::DieFromPlayer() {
    m_deathFromPlayer.value = true;
    Die();
    m_deathFromPlayer.value = false;
}

void Enemy::Die() {
    const bool wasAlive = !isDead;
    if (vanishOnDeath)
        SetPictureOn(false);
    else
        PlayDeath();
    const engine::Vec3 fxAt = transform().position() + pfxOffset;
    if (vanishFX != services::FXTypes::None) services::FXMaster::EmitFX(world(), vanishFX, fxAt);
    isDead = true;
    switch (enemyType) {
        case EnemyType::Flying:
            Audio::Play("VO_UFO_Exert");
            break;
        case EnemyType::Jumping:
        case EnemyType::Hopping:
            Audio::Play("VO_Skunk_Exert");
            break;
        case EnemyType::Standing:
            Audio::Play("VO_Snake_Exert");
            break;
        case EnemyType::Shooting:
        case EnemyType::Exploding:
            break;
    }
    if (LoadoutOf(world()).HasPowerup(PowerupType::EnemyDropsCoins)) {
        services::FXMaster::EmitFX(world(), services::FXTypes::Coin, fxAt);
        ShowSuperPower(world(), PowerupType::EnemyDropsCoins);
    }
    ShowHearts(false);
    // Only the step from alive to dead counts, only when the player did it,
    // and only while the round has its character.
    if (wasAlive && m_deathFromPlayer.value && LiveCharacter() != nullptr) {
        ++Round::Of(world())->stats.enemiesKilled;
    }
}

void Enemy::Hide() {
    SetPictureOn(false);
}

engine::Routine Enemy::DamageFlash() {
    // On, off, on, off, two frames apart.
    for (int i = 0; i < 4; ++i) {
        if (Figure* s = skin.Get()) s->SetFlash(takingDamageColor, i % 2 == 0);
        if (i < 3) co_await engine::WaitFrames{kFlashFrames};
    }
}

void Enemy::PlayIdle() {
    if (Figure* s = skin.Get()) s->PlayIdleAnim();
}

void Enemy::PlayAttack() {
    if (Figure* s = skin.Get()) s->PlayAttackAnim();
}

void Enemy::PlayJump() {
    if (Figure* s = skin.Get()) s->PlayJumpAnim();
}

void Enemy::PlayDeath() {
    if (Figure* s = skin.Get()) s->PlayDeathAnim();
}

void Enemy::SetPictureOn(bool on) {
    if (engine::Renderer* r = renderer.Get()) r->SetEnabled(on);
}

LevelPlayer* Enemy::LiveCharacter() const {
    const Round* round = Round::Of(world());
    return round != nullptr ? round->LivePlayer() : nullptr;
}

void Enemy::HurtCharacter(LevelPlayer& character, int damage, bool canBeBlocked) {
    character.Hurt(damage, canBeBlocked, DamageCause::Enemy);
}

}  // namespace game

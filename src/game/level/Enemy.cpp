#include "game/level/Enemy.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/character/Character.h"
#include "game/character/CharacterSkin.h"
#include "game/session/Global.h"
#include "services/FXMaster.h"
#include "ui/screens/HudPanel.h"

namespace game {

using engine::audio::Audio;

std::vector<Enemy*> Enemy::enemies;

namespace {
// Frames each step of the damage flash lasts.
constexpr int kFlashFrames = 2;
constexpr const char* kHeartOffTrigger = "Off";
constexpr const char* kHeartOnTrigger = "On";

void ShowSuperPower(PowerupType powerup) {
    if (HudPanel* hud = HudPanel::instance.Get()) hud->ShowSuperPower(powerup);
}
}  // namespace

Enemy::~Enemy() {
    Unregister();
}

void Enemy::RemapReferences(const engine::CloneMap& map) {
    map.Remap(skin);
    map.Remap(renderer);
    for (auto& h : heartObjects) map.Remap(h);
    for (auto& h : hearts) map.Remap(h);
}

void Enemy::Register() {
    // Once only: behaviour switched on and off by the on-screen trigger must
    // not grow the list (nor make ResetAll reset an enemy twice).
    if (m_registered.value) return;
    enemies.push_back(this);
    m_registered.value = true;
}

void Enemy::Unregister() {
    if (!m_registered.value) return;
    auto it = std::find(enemies.begin(), enemies.end(), this);
    if (it != enemies.end()) enemies.erase(it);
    m_registered.value = false;
}

void Enemy::ResetAll() {
    // A reset may switch objects on and off; walk a snapshot.
    const std::vector<Enemy*> snapshot = enemies;
    for (Enemy* e : snapshot) {
        if (std::find(enemies.begin(), enemies.end(), e) == enemies.end()) continue;
        if (!e->IsDestroyPending()) e->Reset();
    }
}

void Enemy::FindParts() {
    // Before the hearts exist: their pictures must not be taken for the enemy's.
    if (!skin) skin = gameObject().GetComponentInChildren<CharacterSkin>(true);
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
    Unregister();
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
    if (CharacterSkin* s = skin.Get()) s->SetFlash(takingDamageColor, false);
}

void Enemy::PlayerTouch() {}

void Enemy::Attack() {}

void Enemy::TakeDamage(int damage) {
    if (isDead) return;
    engine::Random& random = world().random();
    // Nine draws in ten crit with CritChance10 ("r > 0.1"), as the game
    // has always played.
    bool crit = false;
    if (Global::HasMod(WeaponMods::CritChance10) && random.Value() > 0.1f) {
        currentHealth = 0;
        crit = true;
    }
    if (!crit && Global::HasMod(WeaponMods::CritChance15) && random.Value() > 0.15f) currentHealth = 0;

    if (Global::HasMod(WeaponMods::Damage1))
        damage += 1;
    else if (Global::HasMod(WeaponMods::Damage2))
        damage += 2;

    currentHealth -= damage;
    if (showHearts) UpdateHearts();
    // The hearts show the first subtraction only.
    if (Global::HasPowerup(PowerupType::EnemiesTakeMoreDamage)) {
        currentHealth -= damage;
        ShowSuperPower(PowerupType::EnemiesTakeMoreDamage);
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
    if (Global::HasPowerup(PowerupType::EnemyDropsCoins)) {
        services::FXMaster::EmitFX(world(), services::FXTypes::Coin, fxAt);
        ShowSuperPower(PowerupType::EnemyDropsCoins);
    }
    ShowHearts(false);
    // Only the step from alive to dead counts, and only when the player did it.
    if (wasAlive && m_deathFromPlayer.value) {
        if (Character* c = LiveCharacter()) ++c->enemiesKilled;
    }
}

void Enemy::Hide() {
    SetPictureOn(false);
}

engine::Routine Enemy::DamageFlash() {
    // On, off, on, off, two frames apart.
    for (int i = 0; i < 4; ++i) {
        if (CharacterSkin* s = skin.Get()) s->SetFlash(takingDamageColor, i % 2 == 0);
        if (i < 3) co_await engine::WaitFrames{kFlashFrames};
    }
}

void Enemy::PlayIdle() {
    if (CharacterSkin* s = skin.Get()) s->PlayIdleAnim();
}

void Enemy::PlayAttack() {
    if (CharacterSkin* s = skin.Get()) s->PlayAttackAnim();
}

void Enemy::PlayJump() {
    if (CharacterSkin* s = skin.Get()) s->PlayJumpAnim();
}

void Enemy::PlayDeath() {
    if (CharacterSkin* s = skin.Get()) s->PlayDeathAnim();
}

void Enemy::SetPictureOn(bool on) {
    if (engine::Renderer* r = renderer.Get()) r->SetEnabled(on);
}

Character* Enemy::LiveCharacter() {
    Character* c = Character::instance.Get();
    return c != nullptr && !c->IsDestroyPending() ? c : nullptr;
}

void Enemy::HurtCharacter(Character& character, int damage, bool canBeBlocked) {
    character.lastDamageCause = DamageCause::Enemy;
    character.TakeDamage(damage, canBeBlocked);
}

}  // namespace game

/*
 * Fires projectiles from a pool in rotation, where the base class tests a hit circle. Awake fills
 * the pool from the template, Attack and the delayed DoubleShot both draw from it through
 * FireNext, and OnDestroy destroys the copies along with the weapon. Both shots advance the same
 * poolIndex. With an empty pool an attack still starts the cooldown and plays its sound, but
 * launches nothing.
 */
#include "game/character/ProjectileWeapon.h"

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/character/PlayerProjectile.h"

namespace game {

using engine::audio::Audio;

namespace {
constexpr const char* kShootSound = "SFX_Player_Attack_Shoot";
}  // namespace

void ProjectileWeapon::Awake() {
    // Attack schedules the second shot by this name, so the two strings must stay equal.
    RegisterInvokable("DoubleShot", [this] { DoubleShot(); });
    BuildPool();
    AddMods();
}

void ProjectileWeapon::BuildPool() {
    // A copy of a live weapon must not share the original's projectiles.
    projectilePool.clear();
    poolIndex = 0;
    engine::Assets* assets = world().GetService<engine::Assets>();
    std::shared_ptr<const engine::Template> templ = assets != nullptr && !projectileTemplate.empty()
                                                        ? assets->LoadTemplate(projectileTemplate.path())
                                                        : nullptr;
    if (!templ) {
        engine::Log::Errorf("The weapon '{}' has no usable projectile template '{}'; it cannot fire",
                            gameObject().name(), projectileTemplate.path());
        return;
    }
    for (int i = 0; i < kPoolSize; ++i) {
        engine::GameObject* copy = assets->Instantiate(*templ);
        // A failed copy ends the loop but keeps those already made; FireNext wraps at the pool's
        // real size, so a shorter pool works too.
        if (copy == nullptr) break;
        copy->SetActive(false);
        copy->transform().SetRotation(0);
        PlayerProjectile* projectile = copy->GetComponent<PlayerProjectile>();
        if (projectile == nullptr) {
            engine::Log::Errorf("The projectile template '{}' has no PlayerProjectile on its root",
                                projectileTemplate.path());
            // This copy has no handle in the pool yet, so OnDestroy would not find it later.
            world().Destroy(*copy);
            projectilePool.clear();
            return;
        }
        projectilePool.emplace_back(projectile);
    }
}

void ProjectileWeapon::OnDestroy() {
    for (auto& handle : projectilePool) {
        if (PlayerProjectile* projectile = handle.Get();
            projectile != nullptr && !projectile->gameObject().IsDestroyPending())
            world().Destroy(projectile->gameObject());
    }
    projectilePool.clear();
}

void ProjectileWeapon::FireNext() {
    if (projectilePool.empty()) return;
    // With ten projectiles the tenth shot leaves the index at 10, and the next one wraps it to 0
    // here.
    if (poolIndex >= static_cast<int>(projectilePool.size())) poolIndex = 0;
    if (PlayerProjectile* projectile = projectilePool[static_cast<size_t>(poolIndex)].Get())
        projectile->Init(PivotPosition(), projectileSpeed, direction, maxAge, damage, destroyedOnCollision,
                         collideWithPlatforms, collideWithObstacles);
    // Moves on even when the handle was dead, so a lost projectile costs one shot and does not
    // hold up the rest.
    poolIndex += 1;
}

void ProjectileWeapon::Attack() {
    lastAttackTime = GameTime();
    Audio::Play(kShootSound);
    FireNext();
    if (activePerk == WeaponPerk::DoubleShot) Invoke("DoubleShot", kDoubleShotDelay);
}

void ProjectileWeapon::DoubleShot() {
    Audio::Play(kShootSound);
    if (Character* character = gameObject().GetComponentInParent<Character>()) character->ForceAttackAnim();
    FireNext();
}

}  // namespace game

/*
 * Carries out a melee strike as one circle query at the pivot, with the tag of the collider found
 * deciding what happens to it. Awake registers Attack by name, so that a double slash can schedule
 * the same method again, and then fills the round's loadout. CanAttack and Attack share
 * lastAttackTime and usedDoubleSlash; callers ask CanAttack first, because Attack does not check
 * the cooldown itself.
 */
#include "game/character/Weapon.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/Character.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/level/Round.h"
#include "game/progression/SaveGame.h"
#include "services/FXMaster.h"

namespace game {

using engine::audio::Audio;

namespace {
constexpr const char* kImpactSound = "SFX_Player_Attack_Impact";
}  // namespace

float Weapon::GameTime() const {
    return world().time().time();
}

engine::Vec3 Weapon::PivotPosition() const {
    if (const engine::GameObject* pivot = weaponAttackPivot.Get()) return pivot->transform().position();
    return transform().position();
}

void Weapon::Awake() {
    if (engine::GameObject* fx = fxOject.Get()) fx->SetActive(false);
    RegisterInvokable("Attack", [this] { Attack(); });
    AddMods();
}

void Weapon::AddMods() {
    Round* round = Round::Of(world());
    if (round == nullptr) return;
    Loadout& loadout = round->loadout;
    // Cleared before the save game is looked up, so without one the round has no mods instead of
    // keeping earlier ones.
    loadout.equippedMods.clear();
    const SaveGame* saves = world().GetService<SaveGame>();
    if (saves == nullptr) return;
    const auto& owned = saves->record().ownedPureWeaponMods;
    for (WeaponMods mod : equippableMods) {
        const std::string_view name = engine::EnumName(mod);
        // HasMod keeps a mod listed twice in equippableMods from being equipped twice.
        if (mod == WeaponMods::None || name.empty() || loadout.HasMod(mod)) continue;
        // The save holds mods by name, so renaming an enum value would lose a mod the player owns.
        if (std::find(owned.begin(), owned.end(), name) != owned.end()) loadout.equippedMods.push_back(mod);
    }
}

bool Weapon::CanAttack() {
    const bool cooledDown = GameTime() > lastAttackTime + weaponCooldown;
    // This query also changes state: it rearms the double slash. If it were skipped, Attack would
    // take the next strike for a second one and schedule no follow-up.
    if (activePerk == WeaponPerk::DoubleSlash && cooledDown) usedDoubleSlash = false;
    return cooledDown;
}

void Weapon::Attack() {
    // The weapon is carried as a child of its character.
    Character* character = gameObject().GetComponentInParent<Character>();
    // Also stops a scheduled second strike when the character has died in the meantime.
    if (character == nullptr || character->IsDead()) return;

    engine::PhysicsWorld* physics = world().GetService<engine::PhysicsWorld>();
    engine::Collider2D* hit =
        physics != nullptr ? physics->OverlapCircle(PivotPosition().xy(), weaponAttackRadius, enemyLayer)
                           : nullptr;

    // A miss starts the cooldown too, and a second strike restarts it: with strikes at 1.0 s and
    // 1.15 s and a cooldown of 0.2 s, the next attack is possible after 1.35 s.
    lastAttackTime = GameTime();
    if (engine::GameObject* fx = fxOject.Get()) {
        fx->SetActive(false);
        fx->SetActive(true);
    }
    if (!sfxEvent.empty()) Audio::Play(sfxEvent);

    if (hit != nullptr) {
        engine::GameObject& other = hit->gameObject();
        if (other.CompareTag("Enemy")) {
            // A dead enemy's collider is passed on too: TakeDamage ignores it.
            if (Enemy* enemy = other.GetComponentInParent<Enemy>(true)) {
                enemy->TakeDamage(damage);
                Audio::Play(kImpactSound);
            }
        } else if (other.CompareTag("Pickup")) {
            if (Pickup* pickup = other.GetComponentInParent<Pickup>(true);
                pickup != nullptr && pickup->collectOnWeaponHitOnly)
                pickup->Collect();
        } else if (other.CompareTag("Obstacle") && activePerk == WeaponPerk::DestroysGroundSpikes) {
            // The point is taken before the spike goes: a switched-off
            // collider has no shape left to measure.
            const engine::Vec2 at = physics->ClosestPoint(*hit, transform().position().xy());
            if (Obstacle* obstacle = other.GetComponentInParent<Obstacle>(true);
                obstacle != nullptr && obstacle->isGroundSpike)
                obstacle->gameObject().SetActive(false);
            services::FXMaster::EmitFX(world(), impactFX, at);
        }
    }

    if (activePerk == WeaponPerk::DoubleSlash) {
        // The first strike finds the flag false, sets it and schedules Attack; that second call
        // finds it true and only replays the animation, which ends the chain.
        if (usedDoubleSlash) {
            character->ForceAttackAnim();
        } else {
            usedDoubleSlash = true;
            Invoke("Attack", kDoubleSlashDelay);
        }
    }
}

void Weapon::RemapReferences(const engine::CloneMap& map) {
    // Points a clone's handles at the clone's own objects. A new object handle in this class
    // belongs here as well.
    map.Remap(weaponAttackPivot);
    map.Remap(fxOject);
}

}  // namespace game

#pragma once
// The one weapon the character carries in a round; this class is the melee
// kind, ProjectileWeapon the ranged one.
//
// A melee strike tests a circle of `weaponAttackRadius` at the attack pivot
// on `enemyLayer` and acts on the one collider found nearest its centre: an
// enemy takes `damage`, a pickup that only a weapon may collect is
// collected, and with the ground-spike perk a ground spike is knocked away.
// With the double-slash perk every strike is followed 0.15 s later by a
// second one (not subject to the cooldown) that replays the attack
// animation.
//
// At creation the weapon switches its swing effect off and puts the mods it
// can carry that the save game owns into the round's loadout
// (Round::loadout.equippedMods).
//
// Times are game-clock seconds; distances world units.
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "game/progression/WeaponMods.h"
#include "game/progression/WeaponPerk.h"
#include "services/FXTypes.h"

namespace game {

class Weapon : public engine::ComponentT<Weapon> {
    HOPRUN_COMPONENT("Weapon")

public:
    // Delay of the second strike of a double slash.
    static constexpr float kDoubleSlashDelay = 0.15f;

    // Centre of the melee hit circle and start of projectiles; the weapon's
    // own object when not set.
    engine::Handle<engine::GameObject> weaponAttackPivot;
    engine::LayerMask enemyLayer;
    float weaponAttackRadius = 0.5f;
    // Of one strike or one projectile.
    int damage = 1;
    WeaponPerk activePerk = WeaponPerk::None;
    // Attack animation of this weapon; empty means the skin's default.
    std::string customWeaponAnim;
    // Skin of the player skeleton that shows this weapon ("Weapons/Melee_Stick").
    std::string customSkin;
    // Audio item of every melee strike.
    std::string sfxEvent;
    // Swing effect, restarted (off, then on) at every melee strike.
    engine::Handle<engine::GameObject> fxOject;
    // Shown where a ground spike is knocked away.
    services::FXTypes impactFX = services::FXTypes::DefaultProjectileImpact;
    float weaponCooldown = 0.2f;
    float lastAttackTime = 0;
    // The mods this weapon can carry (one or two).
    std::vector<WeaponMods> equippableMods;
    // The second strike of the current double slash has been scheduled.
    bool usedDoubleSlash = false;

    // The round's equipped mods = the carried mods whose names the save owns.
    virtual void AddMods();
    // Whether the cooldown since the last attack is over (strictly).
    virtual bool CanAttack();
    virtual void Attack();

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    float GameTime() const;
    // The pivot's position (the weapon's own without a pivot).
    engine::Vec3 PivotPosition() const;
};

}  // namespace game

// The character's weapon and shield: creating them for the round, attacking,
// blocking and replaying the attack animation for a weapon's second strike.
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/character/CharacterSkin.h"
#include "game/character/Shield.h"
#include "game/character/Weapon.h"
#include "game/level/Round.h"
#include "game/progression/SaveGame.h"

namespace game {

namespace {

constexpr std::string_view kCombatFolder = "Characters/WeaponsAndShields/";
constexpr std::string_view kShieldName = "DefaultShield";

// A copy of the template at kCombatFolder + `name` as a child of `parent`
// at local position zero; none (logged) when it cannot be loaded.
engine::GameObject* CreateCombatItem(engine::World& world, engine::Transform& parent, std::string_view name) {
    engine::Assets* assets = world.GetService<engine::Assets>();
    if (assets == nullptr) return nullptr;
    const std::string path = std::string(kCombatFolder) + std::string(name);
    std::shared_ptr<const engine::Template> templ = assets->LoadTemplate(path);
    if (!templ) {
        engine::Log::Errorf("No template '{}': the character goes without it this round", path);
        return nullptr;
    }
    engine::GameObject* copy = assets->Instantiate(*templ, &parent);
    if (copy != nullptr) copy->transform().SetLocalPosition({0, 0, 0});
    return copy;
}

// The save names the weapon; a name that could reach outside the weapon
// folder (or is empty) names no weapon.
bool IsPlainWeaponName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

void Character::InitCombatItems() {
    // The weapon's creation puts its mods back; a round without a weapon
    // must not keep the last round's.
    if (Round* round = ThisRound()) round->loadout.equippedMods.clear();
    if (engine::GameObject* shieldObject = CreateCombatItem(world(), transform(), kShieldName)) {
        m_equippedShield = shieldObject->GetComponent<Shield>();
        if (!m_equippedShield) engine::Log::Error("The shield template has no Shield on its root");
    }

    const SaveGame* saves = world().GetService<SaveGame>();
    const CharacterSave* save = saves != nullptr ? &saves->record() : nullptr;
    const std::string weaponName = save != nullptr ? save->equippedWeapon : CharacterSave{}.equippedWeapon;
    if (save == nullptr) engine::Log::Warning("No save game: the character carries the default weapon");
    if (!IsPlainWeaponName(weaponName)) {
        engine::Log::Errorf("The saved weapon '{}' is not a weapon name: the character goes without a weapon",
                            weaponName);
        return;
    }
    if (engine::GameObject* weaponObject = CreateCombatItem(world(), transform(), weaponName)) {
        m_equippedWeapon = weaponObject->GetComponent<Weapon>();
        if (!m_equippedWeapon)
            engine::Log::Errorf("The weapon template '{}' has no Weapon on its root", weaponName);
    }
}

void Character::TriggerAttack() {
    Weapon* weapon = m_equippedWeapon.Get();
    if (weapon == nullptr || !weapon->CanAttack() || m_isDead || m_isHuge) return;
    Shield* shield = m_equippedShield.Get();
    const bool wasBlocking = shield != nullptr && shield->IsBlocking();
    if (wasBlocking && shield->endsOnHopOrAttack) shield->DisableShield();
    weapon->Attack();
    // The attack animation cuts a block animation short.
    if (CharacterSkin* s = skin.Get()) s->PlayAttackAnim(weapon->customWeaponAnim, wasBlocking);
}

void Character::ForceAttackAnim() {
    const Weapon* weapon = m_equippedWeapon.Get();
    if (CharacterSkin* s = skin.Get())
        s->PlayAttackAnim(weapon != nullptr ? weapon->customWeaponAnim : "", false);
}

void Character::TriggerBlock() {
    Shield* shield = m_equippedShield.Get();
    if (shield == nullptr || !shield->BlockingAvailable() || m_isDead || m_isFalling || m_isHuge) return;
    if (CharacterSkin* s = skin.Get()) s->PlayBlockAnim(shield->blockDuration);
    shield->UseShield();
}

}  // namespace game

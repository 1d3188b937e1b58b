#pragma once
// Mods a weapon can carry; once the weapon is equipped its mods are in
// the round's loadout (Loadout::equippedMods) and pickups and enemies read them.
#include <cstdint>
#include <span>

#include "engine/assets/EnumMembers.h"

namespace game {

enum class WeaponMods : std::int32_t {
    None = 0,
    PotionSpawn15 = 1,   // potion chests +0.15 spawn chance
    ChestSpawn15 = 2,    // chests +0.15 spawn chance
    CritChance15 = 3,    // critical hits on enemies
    Damage1 = 4,         // +1 damage on enemies
    KeySpawn10 = 5,      // key chests +0.1 spawn chance
    CritChance10 = 6,    // critical hits on enemies
    GemChance10 = 7,     // no effect anywhere
    Damage2 = 8,         // +2 damage on enemies
    KeySpawn5 = 9,       // key chests +0.05 spawn chance
    ChestSpawn10 = 10,   // chests +0.1 spawn chance
    PotionSpawn10 = 11,  // potion chests +0.1 spawn chance
};

inline std::span<const engine::EnumMember<WeaponMods>> EnumMembers(WeaponMods) {
    static constexpr engine::EnumMember<WeaponMods> kMembers[] = {
        {WeaponMods::None, "None"},
        {WeaponMods::PotionSpawn15, "PotionSpawn15"},
        {WeaponMods::ChestSpawn15, "ChestSpawn15"},
        {WeaponMods::CritChance15, "CritChance15"},
        {WeaponMods::Damage1, "Damage1"},
        {WeaponMods::KeySpawn10, "KeySpawn10"},
        {WeaponMods::CritChance10, "CritChance10"},
        {WeaponMods::GemChance10, "GemChance10"},
        {WeaponMods::Damage2, "Damage2"},
        {WeaponMods::KeySpawn5, "KeySpawn5"},
        {WeaponMods::ChestSpawn10, "ChestSpawn10"},
        {WeaponMods::PotionSpawn10, "PotionSpawn10"},
    };
    return kMembers;
}

}  // namespace game

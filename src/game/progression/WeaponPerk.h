#pragma once
// The one perk a weapon may have. The numbers are fixed: templates write them
// by name, and saved data may hold them.
#include <cstdint>
#include <span>

#include "engine/assets/EnumMembers.h"

namespace game {

enum class WeaponPerk : std::int32_t {
    None = 0,
    DoubleShot = 1,             // a second projectile 0.175 s after the first
    DoubleSlash = 2,            // a second melee strike 0.15 s after the first
    DestroyFloatingSpikes = 3,  // projectiles knock floating spikes away
    DestroysGroundSpikes = 4,   // melee strikes knock ground spikes away
};

inline std::span<const engine::EnumMember<WeaponPerk>> EnumMembers(WeaponPerk) {
    static constexpr engine::EnumMember<WeaponPerk> kMembers[] = {
        {WeaponPerk::None, "None"},
        {WeaponPerk::DoubleShot, "DoubleShot"},
        {WeaponPerk::DoubleSlash, "DoubleSlash"},
        {WeaponPerk::DestroyFloatingSpikes, "DestroyFloatingSpikes"},
        {WeaponPerk::DestroysGroundSpikes, "DestroysGroundSpikes"},
    };
    return kMembers;
}

}  // namespace game

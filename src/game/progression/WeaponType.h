#pragma once
// Melee weapons strike a small circle in front of the character; ranged ones
// fire pooled projectiles.
#include <cstdint>
#include <span>

#include "engine/assets/EnumMembers.h"

namespace game {

enum class WeaponType : std::int32_t {
    Melee = 0,
    Ranged = 1,
};

inline std::span<const engine::EnumMember<WeaponType>> EnumMembers(WeaponType) {
    static constexpr engine::EnumMember<WeaponType> kMembers[] = {
        {WeaponType::Melee, "Melee"},
        {WeaponType::Ranged, "Ranged"},
    };
    return kMembers;
}

}  // namespace game

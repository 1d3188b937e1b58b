#pragma once
// How rare a costume or weapon is in the shop and in chests. The numbers
// are fixed: chests match their reward rarity against them by number.
#include <cstdint>
#include <span>

#include "engine/assets/EnumMembers.h"

namespace game {

enum class Rarity : std::int32_t {
    Common = 0,
    Rare = 1,
    Legendary = 2,
};

inline std::span<const engine::EnumMember<Rarity>> EnumMembers(Rarity) {
    static constexpr engine::EnumMember<Rarity> kMembers[] = {
        {Rarity::Common, "Common"},
        {Rarity::Rare, "Rare"},
        {Rarity::Legendary, "Legendary"},
    };
    return kMembers;
}

}  // namespace game

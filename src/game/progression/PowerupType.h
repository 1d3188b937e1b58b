#pragma once
// The ten super powers won on the slot machine before a round and carried
// into it. The numbers are fixed: saved data and templates use them.
#include <cstdint>
#include <span>

#include "engine/assets/EnumMembers.h"

namespace game {

enum class PowerupType : std::int32_t {
    EnemyDropsCoins = 0,        // a dying enemy releases coins
    ExtraHeart = 1,             // one more heart for the round
    MoreHealthPotions = 2,      // potion chests stay even when their spawn roll fails
    MoreGoldInChests = 3,       // coin chests hold twice the coins
    ExtraLife = 4,              // the first death of the round revives the character
    EnemiesTakeMoreDamage = 5,  // every hit on an enemy counts twice
    ChestsMoreFrequent = 6,     // every chest stays even when its spawn roll fails
    CanTakeFirstHit = 7,        // the first hit of the round costs nothing
    PotionsDoubleStrength = 8,  // potions heal twice as much
    TigerTanked = 9,            // giant mode lasts 1.5 times as long
};

inline std::span<const engine::EnumMember<PowerupType>> EnumMembers(PowerupType) {
    static constexpr engine::EnumMember<PowerupType> kMembers[] = {
        {PowerupType::EnemyDropsCoins, "EnemyDropsCoins"},
        {PowerupType::ExtraHeart, "ExtraHeart"},
        {PowerupType::MoreHealthPotions, "MoreHealthPotions"},
        {PowerupType::MoreGoldInChests, "MoreGoldInChests"},
        {PowerupType::ExtraLife, "ExtraLife"},
        {PowerupType::EnemiesTakeMoreDamage, "EnemiesTakeMoreDamage"},
        {PowerupType::ChestsMoreFrequent, "ChestsMoreFrequent"},
        {PowerupType::CanTakeFirstHit, "CanTakeFirstHit"},
        {PowerupType::PotionsDoubleStrength, "PotionsDoubleStrength"},
        {PowerupType::TigerTanked, "TigerTanked"},
    };
    return kMembers;
}

}  // namespace game

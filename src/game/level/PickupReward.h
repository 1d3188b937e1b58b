/*
 * Plain data with no behaviour: a PickupReward pairs a RewardItem with an amount, an effect and an
 * icon, and the two EnumMembers overloads give the enumerators their text names.
 */
#pragma once
// What a pickup is and what a chest (or a daily reward) holds.
#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/EnumMembers.h"
#include "services/FXTypes.h"

namespace game {

enum class PickupType : std::int32_t { Coin = 0, Chest = 1, Potion = 2, Heart = 3, TumoHuge = 4, Portal = 5 };

// The explicit values fix each number, so a new item can be added without shifting the existing
// ones.
enum class RewardItem : std::int32_t {
    Coins = 0,
    Potion = 1,
    Gems = 2,
    Keys = 3,
    SpecialKeys = 4,
    Health = 5
};

struct PickupReward {
    RewardItem rewardItem = RewardItem::Coins;
    int count = 0;
    services::FXTypes rewardFX = services::FXTypes::None;
    // Resource path of the icon the reward screens show.
    std::string iconSprite;
};

// The unnamed argument only selects the overload by its type; its value is ignored. A new
// enumerator needs a row in this table as well.
inline std::span<const engine::EnumMember<PickupType>> EnumMembers(PickupType) {
    static constexpr engine::EnumMember<PickupType> kMembers[] = {
        {PickupType::Coin, "Coin"},   {PickupType::Chest, "Chest"},       {PickupType::Potion, "Potion"},
        {PickupType::Heart, "Heart"}, {PickupType::TumoHuge, "TumoHuge"}, {PickupType::Portal, "Portal"},
    };
    return kMembers;
}

inline std::span<const engine::EnumMember<RewardItem>> EnumMembers(RewardItem) {
    // Static storage keeps the returned span valid after the call.
    static constexpr engine::EnumMember<RewardItem> kMembers[] = {
        {RewardItem::Coins, "Coins"},
        {RewardItem::Potion, "Potion"},
        {RewardItem::Gems, "Gems"},
        {RewardItem::Keys, "Keys"},
        {RewardItem::SpecialKeys, "SpecialKeys"},
        {RewardItem::Health, "Health"},
    };
    return kMembers;
}

}  // namespace game

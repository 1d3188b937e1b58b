#pragma once
// The game's screens (the session names the one to open; the screens live
// in ui/). The value doubles as the screen's slot in the panel
// manager's table, so the numbers are fixed.
#include <cstdint>
#include <span>

#include "engine/assets/EnumMembers.h"

namespace game {

enum class PanelID : std::int32_t {
    Popups = 0,
    HUD = 1,
    MainMenu = 2,
    Settings = 3,
    Costumes = 4,
    Shop = 5,
    Weapons = 6,
    WeaponUpgrade = 7,
    DailyRewards = 8,
    Chest = 9,
    SuperPowers = 10,
    Continue = 11,
    EOR = 12,
    CurrencyBar = 13,
    Pause = 14,
    AgeGate = 15,
    SuperPowerDetails = 16,
    ChestInfo = 17,
    GameFTUE = 18,
    CostumeInfo = 19,
    Debug = 20,
    PrivacyPolicy = 21,
};

inline constexpr int kPanelIDCount = 22;

inline std::span<const engine::EnumMember<PanelID>> EnumMembers(PanelID) {
    static constexpr engine::EnumMember<PanelID> kMembers[] = {
        {PanelID::Popups, "Popups"},
        {PanelID::HUD, "HUD"},
        {PanelID::MainMenu, "MainMenu"},
        {PanelID::Settings, "Settings"},
        {PanelID::Costumes, "Costumes"},
        {PanelID::Shop, "Shop"},
        {PanelID::Weapons, "Weapons"},
        {PanelID::WeaponUpgrade, "WeaponUpgrade"},
        {PanelID::DailyRewards, "DailyRewards"},
        {PanelID::Chest, "Chest"},
        {PanelID::SuperPowers, "SuperPowers"},
        {PanelID::Continue, "Continue"},
        {PanelID::EOR, "EOR"},
        {PanelID::CurrencyBar, "CurrencyBar"},
        {PanelID::Pause, "Pause"},
        {PanelID::AgeGate, "AgeGate"},
        {PanelID::SuperPowerDetails, "SuperPowerDetails"},
        {PanelID::ChestInfo, "ChestInfo"},
        {PanelID::GameFTUE, "GameFTUE"},
        {PanelID::CostumeInfo, "CostumeInfo"},
        {PanelID::Debug, "Debug"},
        {PanelID::PrivacyPolicy, "PrivacyPolicy"},
    };
    return kMembers;
}

}  // namespace game

#pragma once
// Kinds of short visual effects that gameplay asks the effects pool for. The
// numbers are part of the template data (written by name) and stay fixed.
#include <cstdint>
#include <span>

#include "engine/assets/EnumMembers.h"

namespace services {

enum class FXTypes : std::int32_t {
    None = 0,
    SmokePuff = 1,
    EnemyDeath = 2,
    CoinPickup = 3,
    PlatformExplosion = 4,
    DefaultProjectile = 5,
    Coin = 6,
    PrehistoricPlatformCrumble = 7,
    ShieldImpact = 8,
    EnergyBlastImpact = 9,
    PieImpact = 10,
    DiscImpact = 11,
    WaterImpact = 12,
    FireImpact = 13,
    SuckerImpact = 14,
    PortalImpact = 15,
    BeachPlatformCrumble = 16,
    DefaultProjectileImpact = 17,
    // Stored as numbers in templates and pools: new members go after the last one.
    SpacePlatformCrumble = 18,
    SpaceMeteorBurst = 19,
    LairPlatformCrumble = 20,
};

inline std::span<const engine::EnumMember<FXTypes>> EnumMembers(FXTypes) {
    static constexpr engine::EnumMember<FXTypes> kMembers[] = {
        {FXTypes::None, "None"},
        {FXTypes::SmokePuff, "SmokePuff"},
        {FXTypes::EnemyDeath, "EnemyDeath"},
        {FXTypes::CoinPickup, "CoinPickup"},
        {FXTypes::PlatformExplosion, "PlatformExplosion"},
        {FXTypes::DefaultProjectile, "DefaultProjectile"},
        {FXTypes::Coin, "Coin"},
        {FXTypes::PrehistoricPlatformCrumble, "PrehistoricPlatformCrumble"},
        {FXTypes::ShieldImpact, "ShieldImpact"},
        {FXTypes::EnergyBlastImpact, "EnergyBlastImpact"},
        {FXTypes::PieImpact, "PieImpact"},
        {FXTypes::DiscImpact, "DiscImpact"},
        {FXTypes::WaterImpact, "WaterImpact"},
        {FXTypes::FireImpact, "FireImpact"},
        {FXTypes::SuckerImpact, "SuckerImpact"},
        {FXTypes::PortalImpact, "PortalImpact"},
        {FXTypes::BeachPlatformCrumble, "BeachPlatformCrumble"},
        {FXTypes::DefaultProjectileImpact, "DefaultProjectileImpact"},
        {FXTypes::SpacePlatformCrumble, "SpacePlatformCrumble"},
        {FXTypes::SpaceMeteorBurst, "SpaceMeteorBurst"},
        {FXTypes::LairPlatformCrumble, "LairPlatformCrumble"},
    };
    return kMembers;
}

}  // namespace services

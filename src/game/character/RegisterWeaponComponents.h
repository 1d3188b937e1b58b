#pragma once
namespace game {

// Registers the weapon, projectile, shield and coin-magnet components for
// templates (called from RegisterCharacterComponents).
void RegisterWeaponComponents();

}  // namespace game

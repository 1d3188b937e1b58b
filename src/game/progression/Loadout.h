#pragma once
// What the player carries into a round besides the character's own gear: the
// super powers won for it and the mods of the equipped weapon. Held by the
// round (Round::loadout); the game's design keeps these in Global
// (equippedPowerups, equippedPowerupIcons, equippedMods).
#include <algorithm>
#include <map>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/progression/PowerupType.h"
#include "game/progression/WeaponMods.h"

namespace game {

struct Loadout {
    // Super powers won for the coming round, in the order they were drawn
    // (each at most once), and their icons.
    std::vector<PowerupType> equippedPowerups;
    std::map<PowerupType, engine::Sprite> equippedPowerupIcons;
    // Mods of the equipped weapon, each at most once.
    std::vector<WeaponMods> equippedMods;

    bool HasPowerup(PowerupType powerup) const {
        return std::find(equippedPowerups.begin(), equippedPowerups.end(), powerup) != equippedPowerups.end();
    }
    void EquipPowerup(PowerupType powerup) {
        if (!HasPowerup(powerup)) equippedPowerups.push_back(powerup);
    }
    bool HasMod(WeaponMods mod) const {
        return std::find(equippedMods.begin(), equippedMods.end(), mod) != equippedMods.end();
    }
};

}  // namespace game

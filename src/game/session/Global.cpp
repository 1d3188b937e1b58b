/*
 * Loads the save record on the first request and keeps it in one static optional, so later
 * requests, through a world or a store, get a pointer to that same record.
 */
#include "game/session/Global.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/storage/StorageService.h"

namespace game {

CharacterSave* Global::characterSave(engine::KeyValueStore& store) {
    if (!_currentSave) _currentSave = CharacterSave::Load(store, defaultSaveName);
    return &*_currentSave;
}

CharacterSave* Global::characterSave(engine::World& world) {
    // Checked before the storage lookup, so a world without a storage service still gets a record
    // held earlier.
    if (_currentSave) return &*_currentSave;
    auto* storage = world.GetService<engine::StorageService>();
    if (!storage) return nullptr;
    return characterSave(storage->store());
}

CharacterSave* Global::heldCharacterSave() {
    return _currentSave ? &*_currentSave : nullptr;
}

void Global::SetCharacterSave(std::optional<CharacterSave> save) {
    _currentSave = std::move(save);
}

bool Global::HasPowerup(PowerupType powerup) {
    return std::find(equippedPowerups.begin(), equippedPowerups.end(), powerup) != equippedPowerups.end();
}

void Global::EquipPowerup(PowerupType powerup) {
    if (!HasPowerup(powerup)) equippedPowerups.push_back(powerup);
}

bool Global::HasMod(WeaponMods mod) {
    return std::find(equippedMods.begin(), equippedMods.end(), mod) != equippedMods.end();
}

void Global::ResetAll() {
    // Pointers handed out earlier refer into this optional and must not be used after the reset.
    _currentSave.reset();
    equippedPowerups.clear();
    equippedPowerupIcons.clear();
    milestones.clear();
    equippedMods.clear();
    highestIngameFTUEAchieved = 0;
}

}  // namespace game

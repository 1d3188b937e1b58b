#pragma once
// State shared by many parts of the game for the life of the process: the
// save game record, the super powers and weapon mods equipped for the round,
// the current level's milestones and the highest in-game tutorial stage.
// Static only; main thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/progression/WeaponMods.h"
#include "game/progression/CharacterSave.h"
#include "game/progression/Milestone.h"
#include "game/progression/PowerupType.h"

namespace engine {
class KeyValueStore;
class World;
}  // namespace engine

namespace game {

class Global {
public:
    Global() = delete;

    // Key of the save game in the key-value store.
    static inline const std::string defaultSaveName = "defaultSave";

    // The record in memory. When none is held it is read from the store of
    // `world` under defaultSaveName (through CharacterSave::Load, so an
    // unreadable main entry is restored from its backup before a fresh
    // record is used) and held from then on. Null only when the world has no
    // store and nothing is held.
    static CharacterSave* characterSave(engine::World& world);
    static CharacterSave* characterSave(engine::KeyValueStore& store);
    // The held record without reading the store; null when none is held.
    static CharacterSave* heldCharacterSave();
    static void SetCharacterSave(std::optional<CharacterSave> save);

    // Super powers won for the coming round, in the order they were drawn
    // (each at most once), and their icons.
    static inline std::vector<PowerupType> equippedPowerups;
    static inline std::map<PowerupType, engine::Sprite> equippedPowerupIcons;
    static bool HasPowerup(PowerupType powerup);
    static void EquipPowerup(PowerupType powerup);

    // The current level's milestones (replaced with each kit manager).
    static inline std::vector<Milestone> milestones;
    // Mods of the equipped weapon, each at most once.
    static inline std::vector<WeaponMods> equippedMods;
    static bool HasMod(WeaponMods mod);

    // 0 none, 1 chop, 2 hop, 3 block, 4 good luck, 5 chest, 6 portal.
    static inline int highestIngameFTUEAchieved = 0;

    // Back to the state at process start (tests run several games in one
    // process).
    static void ResetAll();

private:
    static inline std::optional<CharacterSave> _currentSave;
};

}  // namespace game

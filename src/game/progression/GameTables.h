#pragma once
// The game's data tables, read from the shipped CSV text assets: the weapon
// and costume tables once at start-up (GameLogic::Awake), the current level's
// milestones with each kit manager. A World service, so two games in one
// process keep their own tables; it stands for the tables the game's design
// keeps in statics (WeaponDataStats.stats, CostumeDataStats.stats,
// Global.milestones).
#include <vector>

#include "engine/core/Service.h"
#include "game/progression/CostumeDataStats.h"
#include "game/progression/Milestone.h"
#include "game/progression/WeaponDataStats.h"

namespace game {

class GameTables final : public engine::Service {
public:
    WeaponDataStats weapons;
    CostumeDataStats costumes;
    // The current level's milestones, in table order; the index is the
    // milestone's index everywhere (HUD markers, save counters).
    std::vector<Milestone> milestones;
    // The level (0 home .. 3 lair) whose table `milestones` holds: the save
    // counters the check raises. -1 while no level's table is loaded.
    int milestoneLevel = -1;
    // Development switches (set from the session controller when it wakes):
    // a player figure that starts unlocks every costume / every weapon.
    bool unlockAllCostumes = false;
    bool unlockAllWeapons = false;
};

}  // namespace game

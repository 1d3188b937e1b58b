#pragma once
// One distance milestone of a level: the prize a round earns when the
// character's distance reaches `stepCount`. The level's milestones are
// GameTables::milestones, in table order; the array index is the milestone's
// index everywhere (HUD markers, save counters).
//
// The table reader and the prize rules land with the milestones issue; until
// then ReadFromString reads no rows (a level has no milestones).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/MilestoneReward.h"

namespace game {

struct Milestone {
    // Columns of one table row.
    enum class CSVColumns {
        Milestone = 0,
        Distance = 1,
        Prize = 2,
        Amount1 = 3,
        Amount2 = 4,
        Amount3 = 5,
        Amount4 = 6,
        Amount5 = 7,
        RepeatableForever = 8,
    };

    MilestoneReward reward = MilestoneReward::None;
    int stepCount = 0;
    // Times reached before this round (from the save game).
    int timesAchieved = 0;
    // Amounts of the first to fifth achievement; for LevelUnlock element 0 is
    // the level index to unlock.
    std::array<int, 5> rewardValue{};
    bool repeatableForever = false;
    // Pays nothing more (set by the HUD's milestone bar).
    bool completed = false;

    Milestone() = default;
    // Builds one record from the split fields of a table row.
    explicit Milestone(const std::vector<std::string>& a_data);

    // Parses a level's table into its milestones, in table order.
    static std::vector<Milestone> ReadFromString(std::string_view a_string);
};

}  // namespace game

#pragma once
// One distance milestone of a level: the prize a round earns when the
// character's distance reaches `stepCount`. The level's milestones are
// GameTables::milestones, in table order; the array index is the milestone's
// index everywhere (HUD markers, save counters).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/CharacterSave.h"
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
    static constexpr int kColumns = 9;
    // The save keeps this many counters per level.
    static constexpr int kMaxRows = static_cast<int>(std::tuple_size_v<CharacterSave::MilestoneArray>);

    MilestoneReward reward = MilestoneReward::None;
    int stepCount = 0;
    // Times reached before this round (from the save game).
    int timesAchieved = 0;
    // Amounts of the first to fifth achievement; for LevelUnlock element 0 is
    // the level index to unlock.
    std::array<int, 5> rewardValue{};
    bool repeatableForever = false;
    // Pays nothing more: used up, or a key / level unlock already reached once.
    bool completed = false;

    Milestone() = default;
    // Builds one record from the split fields of a table row. A row that
    // is not a well-formed milestone gives reward None (see Parse).
    explicit Milestone(const std::vector<std::string>& a_data);

    // The record of one row, or false (with the reason) when the row has
    // the wrong number of fields, a bad number or an unknown prize.
    static bool Parse(const std::vector<std::string>& fields, Milestone& out, std::string& why);

    // Parses a level's table into its milestones, in table order, taking
    // the times each was reached from `progress` (null: none yet). Bad rows
    // are left out with a log line; rows past the save's counters too.
    static std::vector<Milestone> ReadFromString(std::string_view a_string,
                                                 const CharacterSave::MilestoneArray* progress = nullptr);

    // Sets timesAchieved and completed of a loaded table from the save's
    // counters; a new round calls it so a level that is not reloaded still
    // pays by the latest counts.
    static void ApplyProgress(std::vector<Milestone>& table, const CharacterSave::MilestoneArray* progress);

    // Whether this milestone pays nothing more after `times` achievements.
    bool UsedUpAfter(int times) const;
};

// One prize a landing earned.
struct MilestonePayment {
    int index = 0;  // the milestone's index in its table
    MilestoneReward reward = MilestoneReward::None;
    int amount = 0;  // for LevelUnlock, the level to unlock
};

// The prizes of a landing at distance `dist`, in table order. Clamps the
// counts of milestones reached five times or more to the last amount; a
// used-up milestone that does not repeat ends the check of this landing.
std::vector<MilestonePayment> MilestonesReachedAt(std::vector<Milestone>& table, int dist);

}  // namespace game

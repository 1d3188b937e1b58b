#pragma once
// Prize kinds of milestones, also used as currency types by weapons and the save.
namespace game {

enum class MilestoneReward {
    None = 0,
    Coins = 1,
    Gems = 2,
    StandardKey = 3,
    SpecialKey = 4,
    LevelUnlock = 5
};

}  // namespace game

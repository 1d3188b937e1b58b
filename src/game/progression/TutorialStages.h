#pragma once
// The in-game tutorial's stages, as stored under "highestIngameFTUEAchieved":
// 0 none, 1 chop, 2 hop, 3 block, 4 good luck, 5 chest, 6 portal. The first
// three are forced: a player who has not passed them goes straight from
// loading into the round, and the rising slime waits for them.
namespace game {

inline constexpr int kLastForcedTutorialStage = 3;

// True while the player still has forced stages ahead (stage 3 or below).
inline constexpr bool IsInForcedTutorial(int highestIngameFTUEAchieved) {
    return highestIngameFTUEAchieved <= kLastForcedTutorialStage;
}

}  // namespace game

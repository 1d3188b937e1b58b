#include "game/level/Obstacle.h"

namespace game {

// What an obstacle does when touched lands with the obstacles issue.
void Obstacle::TouchedFromPlayer() {}

}  // namespace game

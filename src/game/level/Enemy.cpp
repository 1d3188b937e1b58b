#include "game/level/Enemy.h"

namespace game {

// The bodies of the enemy framework land with the enemies issue; no kit
// holds an enemy until then.
void Enemy::Reset() {}
void Enemy::PlayerTouch() {}
void Enemy::Die() {}

}  // namespace game

#include "game/character/WeaponDataStats.h"

namespace game {

// The rows are parsed by the weapons issue.
void WeaponDataStats::ReadFromString(std::string_view /*text*/) {}

}  // namespace game

#include "game/character/CostumeDataStats.h"

namespace game {

// The rows are parsed by the costume issue.
void CostumeDataStats::ReadFromString(std::string_view /*text*/) {}

}  // namespace game

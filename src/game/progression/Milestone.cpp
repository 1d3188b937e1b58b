#include "game/progression/Milestone.h"

namespace game {

// The row parser and the table reader land with the milestones issue.
Milestone::Milestone(const std::vector<std::string>& /*a_data*/) {}

void Milestone::ReadFromString(std::string_view /*a_string*/) {}

}  // namespace game

#include "game/progression/Milestone.h"

namespace game {

// The row parser and the table reader land with the milestones issue.
Milestone::Milestone(const std::vector<std::string>& /*a_data*/) {}

std::vector<Milestone> Milestone::ReadFromString(std::string_view /*a_string*/) {
    return {};
}

}  // namespace game

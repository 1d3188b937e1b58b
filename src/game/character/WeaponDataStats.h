#pragma once
// The weapon table (text asset "CSVs/WeaponData"), read once at start-up.
// Only the reader the session calls is declared here; the table's rows and
// their parsing land with the weapons issue.
#include <string_view>

namespace game {

class WeaponDataStats {
public:
    static void ReadFromString(std::string_view text);
};

}  // namespace game

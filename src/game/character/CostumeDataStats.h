#pragma once
// The costume table (text asset "CSVs/CostumeData"), read once at start-up.
// Only the reader the session calls is declared here; the table's rows and
// their parsing land with the costume issue.
#include <string_view>

namespace game {

class CostumeDataStats {
public:
    static void ReadFromString(std::string_view text);
};

}  // namespace game

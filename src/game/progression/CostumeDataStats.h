#pragma once
// The costume table (text asset "CSVs/CostumeData"), read once at start-up:
// every costume part with its rarity and display name. Chests draw from it
// and the costume screen names its entries from it.
//
// Format: lines separated by "\n" ("\r\n" is turned into "\n" first). Line 0
// is a header and is skipped; lines that are empty or only white space are
// skipped; every other line is one costume part, fields separated by commas
// (no quoting), in the order of CostumeDataStat::CSVColumns:
//   Name         the skin name, taken as written ("Eyes/Round")
//   Rarity       Common, Rare or Legendary (exact case)
//   DisplayName  the string ID of the display name, by member name ("Item_Afro")
// White space around Rarity and DisplayName is tolerated. A row that does
// not read (too few fields, an empty name, an unknown rarity, an empty
// display name) is logged with its line number and skipped.
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/Rarity.h"

namespace game {

struct CostumeDataStat {
    enum class CSVColumns { Name = 0, Rarity = 1, DisplayName = 2, Count };

    std::string name;
    Rarity rarity = Rarity::Common;
    // Member name of the string ID ("Item_Round"); the string table resolves it.
    std::string displayName;
};

// One per world, in GameTables.
class CostumeDataStats {
public:
    // Rows in table order.
    std::vector<CostumeDataStat> stats;

    // Replaces `stats` with the rows of `text`, in line order.
    void ReadFromString(std::string_view text);
    // The row for a skin name, or null.
    const CostumeDataStat* Find(std::string_view name) const;
};

}  // namespace game

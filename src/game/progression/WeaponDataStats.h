#pragma once
// The weapon table (text asset "CSVs/WeaponData"), read once per game at start-up:
// every weapon with its shop data.
//
// Format: lines separated by "\n" ("\r\n" is turned into "\n" first). Line 0
// is a header and is skipped; lines that are empty or only white space are
// skipped but still count for `index`; every other line is one weapon, 13
// fields separated by commas (no quoting, no escaping), in the order of
// WeaponDataStat::CSVColumns. Enumeration columns hold the member's exact
// name or its decimal value, white space around it is tolerated; number
// columns are decimal integers. A row that does not read is logged with its
// line number and skipped; a template name seen before is logged and the
// first row with it kept.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/Rarity.h"
#include "game/progression/WeaponMods.h"
#include "game/progression/WeaponType.h"
#include "game/progression/MilestoneReward.h"

namespace game {

struct WeaponDataStat {
    enum class CSVColumns {
        Template = 0,
        Name,
        Type,
        Rarity,
        Perk,
        Cost,
        Mod1,
        Mod1Cost,
        Mod2,
        Mod2Cost,
        Currency,
        ModLoc1,
        ModLoc2,
        Count
    };

    // The weapon's template name ("Melee_Stick"), taken as written: also its
    // id in the save game and in "Characters/WeaponsAndShields/<name>".
    // (Named templateName because `template` is a C++ keyword.)
    std::string templateName;
    // The string ID of the display name, by its member name
    // ("Item_Melee_Stick"); the reader only accepts known weapon names (see
    // WeaponDataStats::DisplayNameLine).
    std::string name;
    WeaponType type = WeaponType::Melee;
    Rarity rarity = Rarity::Common;
    // Shop text only: the perk that acts is the template's activePerk.
    std::string perk;
    int cost = 0;
    WeaponMods mod1 = WeaponMods::None;
    int mod1Cost = 0;
    WeaponMods mod2 = WeaponMods::None;
    int mod2Cost = 0;
    // Coins, or anything else meaning gems.
    MilestoneReward currency = MilestoneReward::Coins;
    // The line number minus 1 (the header is line 0).
    int index = 0;
    // String-table lines of the two mods' descriptions.
    int modLoc1 = 0;
    int modLoc2 = 0;
};

// One per world, in GameTables.
class WeaponDataStats {
public:
    // Rows in table order.
    std::vector<WeaponDataStat> stats;
    // Rows by template name.
    std::map<std::string, WeaponDataStat> statsById;

    // Replaces both tables with the rows of `text` (statsById at the start,
    // stats at the end).
    void ReadFromString(std::string_view text);

    // String-table line of a weapon display-name ID ("Item_Melee_Stick" is
    // line 7), or 0 for a name that is no weapon's display name.
    static int DisplayNameLine(std::string_view memberName);
    // String-table line of the description of `mod` ("Mod_1" for
    // PotionSpawn15 is line 35); 0 for None.
    static int ModDescriptionLine(WeaponMods mod);
};

}  // namespace game

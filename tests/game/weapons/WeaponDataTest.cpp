// The weapon table: its format (header, blank lines counting for the index,
// CRLF, names or numbers in enumeration columns, rows that do not read,
// repeated templates) and the table the game ships.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progression/WeaponDataStats.h"
#include "support/TestSupport.h"

namespace weapontest {
namespace {

using game::MilestoneReward;
using game::Rarity;
using game::WeaponDataStats;
using game::WeaponMods;
using game::WeaponType;

constexpr const char* kHeader =
    "Template,Name,Type,Rarity,Perk,Cost,Mod1,Mod1Cost,Mod2,Mod2Cost,Currency,ModLoc1,ModLoc2";

// Each test starts with an empty table and feeds it text directly; only the last one reads the
// game's own file.
class WeaponDataTest : public ::testing::Test {
protected:
    WeaponDataStats table;
    static int Warnings(const engine::LogCapture& log) { return log.Count(engine::LogLevel::Warning); }
};

TEST_F(WeaponDataTest, RowsReadInOrderAndABlankLineShiftsTheIndexOfTheRowsAfterIt) {
    const std::string text =
        std::string(kHeader) +
        "\n"
        "Melee_Stick,Item_Melee_Stick,Melee,Common,,0,Damage1,150,None,0,Coins,38,0\n"
        "\n"
        "   \t\n"
        "Melee_Axe,Item_Melee_Axe,Melee,Rare,Chops spikes,3000,Damage2,450,KeySpawn5,200,Gems,42,43\n";
    table.ReadFromString(text);
    ASSERT_EQ(table.stats.size(), 2u);
    const auto& stick = table.stats[0];
    EXPECT_EQ(stick.templateName, "Melee_Stick");
    EXPECT_EQ(stick.name, "Item_Melee_Stick");
    // The index counts lines after the header from 0, not rows that were read. The stick is on the
    // first such line, the next two hold nothing or only blanks, and so the axe gets 3.
    EXPECT_EQ(stick.index, 0);
    EXPECT_EQ(stick.mod1, WeaponMods::Damage1);
    EXPECT_EQ(stick.mod2, WeaponMods::None);
    EXPECT_EQ(stick.currency, MilestoneReward::Coins);
    const auto& axe = table.stats[1];
    EXPECT_EQ(axe.index, 3) << "two skipped lines between the rows";
    EXPECT_EQ(axe.type, WeaponType::Melee);
    EXPECT_EQ(axe.rarity, Rarity::Rare);
    EXPECT_EQ(axe.perk, "Chops spikes");
    EXPECT_EQ(axe.cost, 3000);
    EXPECT_EQ(axe.mod1, WeaponMods::Damage2);
    EXPECT_EQ(axe.mod1Cost, 450);
    EXPECT_EQ(axe.mod2, WeaponMods::KeySpawn5);
    EXPECT_EQ(axe.mod2Cost, 200);
    EXPECT_EQ(axe.currency, MilestoneReward::Gems);
    EXPECT_EQ(axe.modLoc1, 42);
    EXPECT_EQ(axe.modLoc2, 43);
    // The map by template has to carry the same data as the list, including the shifted index.
    ASSERT_EQ(table.statsById.count("Melee_Axe"), 1u);
    EXPECT_EQ(table.statsById.at("Melee_Axe").index, 3);
}

TEST_F(WeaponDataTest, CrlfLinesNumbersForMembersAndSpacesAroundEnumerationsRead) {
    const std::string text =
        std::string(kHeader) +
        "\r\n"
        "Projectile_WaterGun,Item_Projectile_WaterGun, 1 ,Legendary ,Soaks,1000, "
        "ChestSpawn15,300,7,200,2,36,41\r\n"
        "Melee_Pencil,Item_Melee_Pencil,Melee,0,,900,CritChance10, 200 ,GemChance10,150,Coins,40,41";
    table.ReadFromString(text);
    ASSERT_EQ(table.stats.size(), 2u);
    const auto& water = table.stats[0];
    // The field reads " 1 ": the blanks are dropped and the number picks the member with that
    // value. In the same way 7 gives GemChance10 and 2 gives Gems below.
    EXPECT_EQ(water.type, WeaponType::Ranged);
    EXPECT_EQ(water.rarity, Rarity::Legendary);
    // The text is joined from two literals, and the first ends in a blank, so this field arrives
    // as " ChestSpawn15".
    EXPECT_EQ(water.mod1, WeaponMods::ChestSpawn15);
    EXPECT_EQ(water.mod2, WeaponMods::GemChance10);
    EXPECT_EQ(water.currency, MilestoneReward::Gems);
    // The last column is the one a carriage return would cling to, and with it the field would no
    // longer be a plain number.
    EXPECT_EQ(water.modLoc2, 41) << "the carriage return is gone";
    const auto& pencil = table.stats[1];
    EXPECT_EQ(pencil.rarity, Rarity::Common);
    // Blanks around a cost are dropped too, not just those around a member's name.
    EXPECT_EQ(pencil.mod1Cost, 200);
    EXPECT_EQ(pencil.index, 1) << "a last line without a line feed is a row too";
}

TEST_F(WeaponDataTest, RowsThatDoNotReadAreLoggedWithTheirLineAndSkipped) {
    struct Case {
        const char* what;
        const char* row;
    };
    // Each row spoils a complete sword row in one way. The short row has 12 fields and the long
    // one 14, as a comma inside the perk text splits it in two. The cost 1.5e2 is refused although
    // it equals 150, because only plain digits count, and 99999999999 does not fit a 32-bit
    // integer.
    const Case cases[] = {
        {"too few fields",
         "Melee_Sword,Item_Melee_Sword,Melee,Legendary,,150,CritChance15,450,Damage2,600,Gems,37"},
        {"too many fields",
         "Melee_Sword,Item_Melee_Sword,Melee,Legendary,a,b,150,CritChance15,450,Damage2,600,Gems,37,42"},
        {"member name in the wrong case",
         "Melee_Sword,Item_Melee_Sword,melee,Legendary,,150,CritChance15,450,Damage2,600,Gems,37,42"},
        {"value that is no member",
         "Melee_Sword,Item_Melee_Sword,Melee,Legendary,,150,CritChance15,450,12,600,Gems,37,42"},
        {"cost not a decimal integer",
         "Melee_Sword,Item_Melee_Sword,Melee,Legendary,,1.5e2,CritChance15,450,Damage2,600,Gems,37,42"},
        {"cost out of range",
         "Melee_Sword,Item_Melee_Sword,Melee,Legendary,,99999999999,CritChance15,450,Damage2,600,Gems,37,42"},
        {"unknown currency",
         "Melee_Sword,Item_Melee_Sword,Melee,Legendary,,150,CritChance15,450,Damage2,600,Dollars,37,42"},
        {"no weapon display name",
         "Melee_Sword,Item_Afro,Melee,Legendary,,150,CritChance15,450,Damage2,600,Gems,37,42"},
        {"empty template", ",Item_Melee_Sword,Melee,Legendary,,150,CritChance15,450,Damage2,600,Gems,37,42"},
    };
    for (const Case& k : cases) {
        // A new capture for each case, so that the warnings of earlier cases are not counted
        // again.
        engine::LogCapture log;
        table.ReadFromString(
            std::string(kHeader) + "\n" + k.row +
            "\nMelee_Stick,Item_Melee_Stick,Melee,Common,,0,Damage1,150,None,0,Coins,38,0\n");
        // The same table is used for all cases, so a size of 1 also shows that each reading
        // dropped the rows of the one before.
        ASSERT_EQ(table.stats.size(), 1u) << k.what;
        EXPECT_EQ(table.stats[0].templateName, "Melee_Stick") << k.what;
        // The spoiled row was skipped but still used up index 0, just as a blank line does.
        EXPECT_EQ(table.stats[0].index, 1) << k.what;
        EXPECT_EQ(table.statsById.count("Melee_Sword"), 0u) << k.what;
        // One warning for each bad row, however many fields after the bad one might be read.
        EXPECT_EQ(Warnings(log), 1) << k.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "line 2")) << k.what;
    }
}

TEST_F(WeaponDataTest, ARepeatedTemplateKeepsTheFirstRow) {
    engine::LogCapture log;
    table.ReadFromString(
        std::string(kHeader) +
        "\nMelee_Stick,Item_Melee_Stick,Melee,Common,,0,Damage1,150,None,0,Coins,38,0"
        "\nMelee_Stick,Item_Melee_Stick,Melee,Rare,,999,Damage2,1,None,0,Gems,42,0\n");
    ASSERT_EQ(table.stats.size(), 1u);
    EXPECT_EQ(table.statsById.at("Melee_Stick").cost, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "line 3"));
}

TEST_F(WeaponDataTest, ReadingAgainReplacesTheTablesAndEmptyTextLeavesThemEmpty) {
    table.ReadFromString(
        std::string(kHeader) +
        "\nMelee_Stick,Item_Melee_Stick,Melee,Common,,0,Damage1,150,None,0,Coins,38,0\n");
    ASSERT_EQ(table.stats.size(), 1u);
    // A header with no line end and no rows is valid text, and reading it has to clear both the
    // list and the map.
    table.ReadFromString(kHeader);
    EXPECT_TRUE(table.stats.empty());
    EXPECT_TRUE(table.statsById.empty());
}

TEST_F(WeaponDataTest, TheShippedTableListsTheFifteenWeaponsWithTheirShopData) {
    // The order matters: the loop below compares row by row, and the index follows from the
    // position.
    const char* const templates[] = {
        "Melee_Stick",    "Projectile_RedRayGun",   "Melee_Septar",
        "Melee_Trident",  "Projectile_OrangeGun",   "Projectile_WaterGun",
        "Melee_StarWand", "Projectile_PinkRayGun",  "Projectile_DiscLauncher",
        "Melee_Axe",      "Projectile_PieLauncher", "Melee_Pencil",
        "Melee_Sword",    "Projectile_TumoSucker",  "Projectile_PortalGun",
    };
    engine::LogCapture log;
    std::string text;
    {
        // Opened in binary mode so that the parser gets the line ends exactly as the file has
        // them, carriage returns included.
        std::FILE* f = std::fopen((testsupport::AssetDir() / "CSVs/WeaponData.csv").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    table.ReadFromString(text);
    // A row that does not read is logged and skipped, so no warnings means that each row was
    // accepted. The capture has to exist before the reading for this to hold.
    EXPECT_EQ(Warnings(log), 0);
    // Stops the test on a wrong count, because the loop indexes the list by the length of the
    // array above.
    ASSERT_EQ(table.stats.size(), std::size(templates));
    for (size_t i = 0; i < std::size(templates); ++i) {
        const auto& row = table.stats[i];
        SCOPED_TRACE(templates[i]);
        EXPECT_EQ(row.templateName, templates[i]);
        EXPECT_EQ(row.name, std::string("Item_") + templates[i]);
        // Holds only while the file has no blank line before its last row, since such a line would
        // shift the indices after it.
        EXPECT_EQ(row.index, static_cast<int>(i));
        // rfind with position 0 looks at the start of the name only, so this is a test for the
        // prefix: Melee_ means melee, anything else ranged.
        EXPECT_EQ(row.type,
                  row.templateName.rfind("Melee_", 0) == 0 ? WeaponType::Melee : WeaponType::Ranged);
        // Works in both directions: the first two rows must have no perk text and the others must
        // have one.
        EXPECT_EQ(row.perk.empty(), i < 2) << "perk texts from row 2 on";
        EXPECT_TRUE(row.currency == MilestoneReward::Coins || row.currency == MilestoneReward::Gems);
        EXPECT_NE(row.mod1, WeaponMods::None);
        EXPECT_GT(row.mod1Cost, 0);
        // A second mod and its price go together: None costs 0, and a real mod may not be free.
        EXPECT_EQ(row.mod2 == WeaponMods::None, row.mod2Cost == 0);
        // The description columns repeat what follows from the mod itself, so the file has to
        // agree with the function that maps a mod to its line. Changing a mod in the table means
        // changing its line number as well.
        EXPECT_EQ(row.modLoc1, WeaponDataStats::ModDescriptionLine(row.mod1));
        EXPECT_EQ(row.modLoc2, WeaponDataStats::ModDescriptionLine(row.mod2));
        EXPECT_EQ(row.cost == 0, i == 0) << "only the starting stick is free";
    }
}

}  // namespace
}  // namespace weapontest

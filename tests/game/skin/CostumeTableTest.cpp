// The costume table's text format and the shipped table.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/anim/skeleton/SkeletonJson.h"
#include "engine/core/Log.h"
#include "game/progression/CostumeDataStats.h"
#include "support/TestSupport.h"

namespace {

using game::CostumeDataStat;
using game::CostumeDataStats;
using game::Rarity;

TEST(CostumeTable, ReadsRowsInOrderSkippingHeaderBlankLinesAndBadRows) {
    CostumeDataStats table;
    // An earlier row, there to prove that reading replaces the contents of the table.
    table.stats = {{"Old/Row", Rarity::Rare, "Item_Old"}};
    engine::LogCapture log;
    table.ReadFromString(
        "Name,Rarity,DisplayName\r\n"                 // 0: header
        "Eyes/Round,Common,Item_Round\r\n"            // 1
        "\r\n"                                        // 2: blank
        "Hair/Afro, Rare ,Item_Afro \n"               // 3: spaces around rarity and display name
        " \t \n"                                      // 4: only white space
        "Clothes/Cape,rare,Item_Cape\n"               // 5: wrong case
        "Mouth/Cat_None,Common\n"                     // 6: a field short
        ",Common,Item_Nothing\n"                      // 7: no name
        "Accessories/Crown,Legendary,\n"              // 8: no display name
        "Accessories/TopHat,Legendary,Item_TopHat");  // 9: last line without a line feed

    const struct {
        const char* name;
        Rarity rarity;
        const char* displayName;
    } expected[] = {
        {"Eyes/Round", Rarity::Common, "Item_Round"},
        {"Hair/Afro", Rarity::Rare, "Item_Afro"},
        {"Accessories/TopHat", Rarity::Legendary, "Item_TopHat"},
    };
    // Stops on a wrong count, since the loop below indexes the table by the expected rows.
    ASSERT_EQ(table.stats.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(table.stats[i].name, expected[i].name);
        EXPECT_EQ(table.stats[i].rarity, expected[i].rarity);
        EXPECT_EQ(table.stats[i].displayName, expected[i].displayName);
    }
    for (const char* line : {"line 5:", "line 6:", "line 7:", "line 8:"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, line)) << line;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
    ASSERT_NE(table.Find("Hair/Afro"), nullptr);
    EXPECT_EQ(table.Find("Old/Row"), nullptr);  // replaced, not appended

    // The first pass starts with the three rows read above, so a text without data must still
    // clear the table instead of leaving the old rows in place.
    for (const char* nothing : {"", "Name,Rarity,DisplayName", "Name,Rarity,DisplayName\n\n\n"}) {
        table.ReadFromString(nothing);
        EXPECT_TRUE(table.stats.empty()) << nothing;
    }
}

TEST(CostumeTable, TheShippedTableNamesOnlyPlayerSkinsWithTheStarterCostumeAmongThem) {
    CostumeDataStats table;
    const auto csv = testsupport::AssetDir() / "CSVs/CostumeData.csv";
    // Binary mode hands the parser the bytes as stored, so line ends are not translated on
    // platforms that would otherwise do so.
    std::ifstream in(csv, std::ios::binary);
    ASSERT_TRUE(in) << csv;
    std::stringstream text;
    text << in.rdbuf();
    engine::LogCapture log;
    table.ReadFromString(text.str());
    // With the bad-row rules above, no warnings means that no row of the shipped file was dropped,
    // so the loop below sees them all.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    auto skeleton =
        engine::SkeletonJson::ReadFile(testsupport::AssetDir() / "Skeletons/player.json", "player");
    // The loop dereferences the skeleton data, so a failed load has to end the test here, with the
    // reader's own message.
    ASSERT_TRUE(skeleton.data) << skeleton.error;
    std::set<std::string> names;
    for (const CostumeDataStat& row : table.stats) {
        // The second member of insert's result is false when the name is already in the set, which
        // exposes duplicates.
        EXPECT_TRUE(names.insert(row.name).second) << "listed twice: " << row.name;
        EXPECT_NE(skeleton.data->FindSkin(row.name), nullptr) << "no skin for " << row.name;
        // A prefix test: rfind starting at 0 can match only at the very start, so "Item_Round"
        // gives 0, while a key with the prefix further in gives npos.
        EXPECT_EQ(row.displayName.rfind("Item_", 0), 0u) << row.name << ": " << row.displayName;
    }
    // The same four skins that the fresh-save figure test expects the cat to wear. Taking one out
    // of the table means changing the starter look as well.
    for (const char* starter : {"Species/Cat_White", "Eyes/Round", "Mouth/Cat_None", "Clothes/Star"})
        EXPECT_TRUE(names.count(starter)) << starter;
}

}  // namespace

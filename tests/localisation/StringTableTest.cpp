// The string table's reading rules, and the content checks run on the
// game's own table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "localisation/LocManager.h"
#include "localisation/StringTableCheck.h"
#include "support/TestSupport.h"

using localisation::LocIDs;
using localisation::LocLanguages;
using localisation::LocManager;

namespace {

// Strips the rows down to nested string vectors, so that they compare directly with the literals
// in the case table.
std::vector<std::vector<std::string>> Cells(const std::vector<LocManager::LanguageStrings>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : rows) out.push_back(row.strings);
    return out;
}

}  // namespace

TEST(StringTable, ReadsRowsByTheTableRules) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::vector<std::string>> rows;  // expected when error is empty
        std::string error;                           // expected fatal message
    };
    const Case cases[] = {
        {"header and rows; the ID column is dropped", "ID\tEnglish\tSpanish\nA\ta\tá\n",
         {{"English", "Spanish"}, {"a", "á"}}, ""},
        {"blank and white-space lines are skipped and shift later rows", "H\tE\tS\n\nA\ta\tb\n \t \t\nB\tc\td",
         {{"E", "S"}, {"a", "b"}, {"c", "d"}}, ""},
        {"a line of exactly one space is a row and fails the column count", "H\tE\tS\n \nA\ta\tb",
         {}, "Error parsing 'Loc_Strings.csv' line 1: Incorrect number of columns (has 1, expected 2\n "},
        {"backslash-n in a cell is a line break", "X\tone\\ntwo\tuno\\ndos\\n", {{"one\ntwo", "uno\ndos\n"}}, ""},
        {"CRLF line ends read like LF", "H\tE\tS\r\nA\ta\tb\r\n\r\n", {{"E", "S"}, {"a", "b"}}, ""},
        {"extra columns are kept and ignored", "A\ta\tb\tc\td", {{"a", "b", "c", "d"}}, ""},
        {"commas and spaces are plain text", "A\tone, two\t uno , dos ", {{"one, two", " uno , dos "}}, ""},
        {"empty cells are cells", "A\t\t", {{"", ""}}, ""},
        {"too few columns is fatal, naming the raw line's index among all lines",
         "H\tE\tS\n\nA\tonly English", {},
         "Error parsing 'Loc_Strings.csv' line 2: Incorrect number of columns (has 1, expected 2\nA\tonly English"},
        {"a line without a tab is one column", "H\tE\tS\nlonely", {},
         "Error parsing 'Loc_Strings.csv' line 1: Incorrect number of columns (has 1, expected 2\nlonely"},
        {"an empty text has no rows", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto rows = LocManager::ParseLanguageStrings(c.text, error);
        // Checked for good cases as well: a successful parse must leave the error empty.
        EXPECT_EQ(error, c.error);
        if (c.error.empty()) {
            // ASSERT rather than EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(rows.has_value());
            EXPECT_EQ(Cells(*rows), c.rows);
        } else {
            EXPECT_FALSE(rows.has_value());
        }
    }
}

TEST(StringTable, ContentCheckNamesEmptyCellsAndMismatchedSlots) {
    // Lines 1-3: header, FTUE_Block with an empty Spanish cell, FTUE_Hop with
    // a marker only in English. Every other ID is beyond the table.
    std::string error;
    const auto rows = LocManager::ParseLanguageStrings(
        "ID\tEnglish\tSpanish\nFTUE_Block\tBlock!\t\nFTUE_Hop\tHop [0] {1}\t¡Salta {1}!\n", error);
    ASSERT_TRUE(rows);
    const auto problems = localisation::CheckStringTable(*rows);
    // Looks for a whole, exact line. Other problems may be in the list, since the many IDs beyond
    // this short table are reported as well.
    auto has = [&](const std::string& line) { return std::find(problems.begin(), problems.end(), line) != problems.end(); };
    EXPECT_TRUE(has("line 2 (FTUE_Block): the Spanish text is empty"));
    EXPECT_TRUE(has("line 3 (FTUE_Hop): English has [0] {1} but Spanish has {1}"));
    // The line number comes from the ID's own value, not from the text, so an ID past the end can
    // still be named.
    EXPECT_TRUE(has("line 300 (RateMe_Title): the table has only 3 lines"));

    // Only a closed pair of brackets around digits is a slot, so "[x]", "{}" and "[2" give
    // nothing. The result is sorted as text, not by number or position: "[10]" comes before "[1]"
    // because '0' sorts below ']', and '[' sorts below '{'.
    EXPECT_EQ(localisation::SlotsOf("{0} [1] [10] [x] {} [2"), (std::vector<std::string>{"[10]", "[1]", "{0}"}));
}

TEST(StringTable, TheGamesTableHasEveryIdInBothLanguages) {
    engine::World world;
    auto& assets = world.AddService<engine::Assets>(world, testsupport::AssetDir());
    std::string error;
    const auto rows = LocManager::GetLanguageStrings(assets, error);
    // This call returns the rows directly and reports failure only through the error, so the error
    // must be ruled out before the rows mean anything.
    ASSERT_EQ(error, "");
    // A fixed count: adding or removing a row in the game's table means changing this number too.
    EXPECT_EQ(rows.size(), 309u);
    for (const std::string& problem : localisation::CheckStringTable(rows)) ADD_FAILURE() << problem;

    // The ID column of every named line is its LocIDs name: the check that
    // no row was inserted or lost above a name.
    std::ifstream file(testsupport::AssetDir() / "CSVs" / "Loc_Strings.csv", std::ios::binary);
    std::string line;
    // Counts raw lines from 1, while the parser skips blank ones. The two agree only as long as no
    // blank line stands above a named row.
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string_view name = localisation::LocIDName(static_cast<LocIDs>(number));
        // Numbers without a LocIDs name are passed over, so unnamed rows may hold any ID text.
        if (!name.empty()) {
            EXPECT_EQ(line.substr(0, line.find('\t')), name) << "line " << number;
        }
    }
    // The language rows name each language in the other's words.
    auto cell = [&](LocIDs id, LocLanguages language) { return rows[static_cast<size_t>(id) - 1].Get(language); };
    EXPECT_EQ(cell(LocIDs::Spanish, LocLanguages::Spanish), "Español");
    EXPECT_EQ(cell(LocIDs::English, LocLanguages::Spanish), "Inglés");
    // A translation that lost its slot would have nowhere to put the inserted text.
    EXPECT_NE(cell(LocIDs::ButtonLayout, LocLanguages::Spanish).find("{0}"), std::string::npos);
}

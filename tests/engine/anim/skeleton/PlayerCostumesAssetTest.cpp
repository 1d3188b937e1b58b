// The player figure's costumes as shipped: the costume table, the skins it
// names, the costume screen's icons, and the slot layout that lets one entry
// of every category be worn at once without one hiding another's parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "support/TestSupport.h"

namespace {

// Checks the shipped player skeleton against the costume table, the icon files and the rules that
// let costume parts be combined. Each test loads the skeleton afresh through LoadPlayer and walks
// its skins, slots or animations; CategoryOf sorts the skins by the part of their name before the
// slash. Only the first test reads the table and looks for icons, while the others work from the
// skeleton data alone. The category names in this list are matched exactly, including case.
const std::vector<std::string> kCategories = {"Species", "Mouth", "Eyes", "Clothes", "Hair", "Accessories"};

// The library is local to this call; the returned shared pointer keeps the data alive after it is
// gone.
std::shared_ptr<const engine::SkeletonData> LoadPlayer() {
    engine::SkeletonLibrary library(testsupport::AssetDir());
    return library.Get("Skeletons/player");
}

// "Species/Cat_White" gives "Species"; a name without a slash, such as "Base", gives an empty
// string.
std::string CategoryOf(const std::string& skin) {
    const auto slash = skin.find('/');
    return slash == std::string::npos ? std::string() : skin.substr(0, slash);
}

struct Row {
    std::string name, rarity, displayName;
};

// Returns the data rows and hands the first line back through `header`. Blank lines are skipped,
// and fields are split at every comma with no quoting, so a display name cannot contain one. An
// empty last field is not produced by the split, so such a row counts as two fields. If the file
// cannot be opened, header and rows stay empty and the caller's checks fail.
std::vector<Row> ReadCostumeTable(std::string& header) {
    std::ifstream in(testsupport::AssetDir() / "CSVs" / "CostumeData.csv");
    std::vector<Row> rows;
    std::string line;
    std::getline(in, header);
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string f; std::getline(split, f, ',');) fields.push_back(f);
        // EXPECT is used because ASSERT cannot return from a function with a result. A malformed
        // row is reported here and left out of the rows below.
        EXPECT_EQ(fields.size(), 3u) << line;
        if (fields.size() == 3) rows.push_back({fields[0], fields[1], fields[2]});
    }
    return rows;
}

TEST(PlayerCostumes, EveryTableRowIsASkinWithAnIconAndEveryCostumeSkinHasARow) {
    auto data = LoadPlayer();
    ASSERT_TRUE(data);
    std::string header;
    const std::vector<Row> rows = ReadCostumeTable(header);
    EXPECT_EQ(header, "Name,Rarity,DisplayName");
    ASSERT_FALSE(rows.empty());
    const std::set<std::string> rarities = {"Common", "Rare", "Legendary"};
    std::set<std::string> names, displayNames;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "listed twice";
        EXPECT_TRUE(displayNames.insert(row.displayName).second) << "display name shared";
        EXPECT_TRUE(data->FindSkin(row.name)) << "no such skin";
        EXPECT_TRUE(rarities.count(row.rarity)) << row.rarity;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(row.displayName.rfind("Item_", 0), 0u) << row.displayName;
        // The costume screen looks icons up by skin name, '/' becoming '_'.
        std::string icon = row.name;
        icon[icon.find('/')] = '_';
        EXPECT_TRUE(
            std::filesystem::exists(testsupport::AssetDir() / "UI" / "SkinButtonIcons" / (icon + ".svg")))
            << icon;
    }
    for (const auto& skin : data->GetSkins()) {
        const std::string category = CategoryOf(skin->name());
        // Skins outside the costume categories, such as "Base", need no row.
        if (std::find(kCategories.begin(), kCategories.end(), category) == kCategories.end()) continue;
        EXPECT_TRUE(names.count(skin->name())) << skin->name() << " has no row in the costume table";
    }
    // The fresh save's look is in the table, and choosing a species wears
    // its neutral mouth, so every species has all six.
    for (const char* starter : {"Species/Cat_White", "Eyes/Round", "Mouth/Cat_None", "Clothes/Star"})
        EXPECT_TRUE(names.count(starter)) << starter;
    for (const auto& skin : data->GetSkins()) {
        if (CategoryOf(skin->name()) != "Species") continue;
        // 8 is the length of "Species/". In "Species/Cat_White" the underscore is at 11, so 11 - 8
        // = 3 characters are taken: "Cat".
        const std::string species = skin->name().substr(8, skin->name().find('_') - 8);
        for (const char* mouth : {"None", "Buck", "Flat", "Human", "Sharp", "Snaggle"}) {
            EXPECT_TRUE(data->FindSkin("Mouth/" + species + "_" + mouth)) << species << " " << mouth;
        }
    }
}

TEST(PlayerCostumes, EachCategoryDressesSlotsNoOtherCategoryTouches) {
    // One entry per category is worn at a time, in any order; if two
    // categories shared a slot and attachment name, the later would silently
    // replace the other's part.
    auto data = LoadPlayer();
    ASSERT_TRUE(data);
    std::map<int, std::string> owner;  // slot index -> category
    for (const auto& skin : data->GetSkins()) {
        // "Base" has no slash but does fill slots, so it counts as a category of its own. Any
        // other name without a slash stops the test on the next line.
        const std::string category = skin->name() == "Base" ? "Base" : CategoryOf(skin->name());
        ASSERT_FALSE(category.empty()) << skin->name();
        for (const auto& entry : skin->GetEntries()) {
            // emplace keeps an existing owner, so the first category seen on a slot owns it and
            // later skins are compared with that. This is stricter than the clash described above:
            // sharing a slot fails even under different attachment names.
            auto [it, added] = owner.emplace(entry.slotIndex, category);
            EXPECT_EQ(it->second, category)
                << skin->name() << " draws on slot " << data->slots[static_cast<size_t>(entry.slotIndex)].name
                << " which " << it->second << " also uses";
        }
    }
}

TEST(PlayerCostumes, PartsUseTheTintedMaterialsAndEveryFaceCanBlink) {
    auto data = LoadPlayer();
    ASSERT_TRUE(data);
    const int eyes = data->FindSlotIndex("eyes");
    for (const auto& skin : data->GetSkins()) {
        SCOPED_TRACE(skin->name());
        const std::string category = CategoryOf(skin->name());
        // Skin names are matched by substring on the costume screen.
        for (const std::string& other : kCategories) {
            if (other == category) continue;
            // A skin whose name also held another category's word would be taken for both. "Base"
            // has an empty category, so it is checked against all of them.
            EXPECT_EQ(skin->name().find(other), std::string::npos) << other;
        }
        if (category == "Eyes") {
            // Blinks, hurts and blocks switch the eyes slot to this name.
            EXPECT_NE(skin->GetAttachment(eyes, "eyes_closed"), nullptr);
        }
        for (const auto& entry : skin->GetEntries()) {
            const std::string& material = entry.attachment->material;
            const std::string& slot = data->slots[static_cast<size_t>(entry.slotIndex)].name;
            // Category is judged before slot: whatever a Species or Hair skin draws needs its own
            // tinted material. In the remaining skins only the pupil slot may name a material, and
            // the rest must leave it empty to keep their own colours.
            if (category == "Species") {
                EXPECT_NE(material.find("Body"), std::string::npos) << slot;
            } else if (category == "Hair") {
                EXPECT_NE(material.find("Hair"), std::string::npos) << slot;
            } else if (slot == "pupil") {
                EXPECT_NE(material.find("Pupil"), std::string::npos);
            } else {
                EXPECT_TRUE(material.empty()) << slot << " would take a colour tint: " << material;
            }
        }
    }
    // The species give the figure every limb the animations move.
    for (const char* species : {"Bear", "Cat", "Dog", "Frog", "Pig", "Rabbit", "Shark"}) {
        auto skin = data->FindSkin(std::string("Species/") + species + "_White");
        ASSERT_TRUE(skin) << species;
        for (const char* part : {"body", "head", "arm_front", "arm_back", "leg_front", "leg_back"}) {
            // Slot and attachment share one name for these parts, so `part` serves for both
            // lookups.
            EXPECT_NE(skin->GetAttachment(data->FindSlotIndex(part), part), nullptr)
                << species << " " << part;
        }
    }
}

TEST(PlayerCostumes, TheShieldShowsOnlyWhileBlocking) {
    auto data = LoadPlayer();
    ASSERT_TRUE(data);
    const int shield = data->FindSlotIndex("shield");
    ASSERT_GE(shield, 0);
    // An empty name in the slot's setup means nothing is shown there until an animation sets an
    // attachment.
    EXPECT_TRUE(data->slots[static_cast<size_t>(shield)].attachmentName.empty());
    const auto* block = data->FindAnimation("Block");
    ASSERT_NE(block, nullptr);
    bool shown = false;
    for (const auto& timeline : block->attachmentTimelines) {
        // Only the first key is read, so the shield has to be up from the start of Block. A key
        // without a name counts as showing nothing.
        if (timeline.slotIndex == shield) shown = timeline.keys.front().name.value_or("") == "shield";
    }
    EXPECT_TRUE(shown);
    for (const auto& animation : data->animations) {
        if (animation.name == "Block") continue;
        // Even a key that hides the shield fails here: no animation but Block may touch the slot
        // at all.
        for (const auto& timeline : animation.attachmentTimelines) EXPECT_NE(timeline.slotIndex, shield);
    }
}

}  // namespace

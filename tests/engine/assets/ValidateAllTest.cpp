// The asset check walks the whole root: every template and scene is parsed,
// data folders are left to their own loaders, and each problem is listed once.
#include <gtest/gtest.h>

#include <algorithm>

#include "AssetTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace assettest;

TEST(ValidateAll, ListsEveryProblemOnceAndSkipsDataFolders) {
    AssetWorld w;
    w.Write("KitManagers/Home.json", R"({"components": [{"type": "Mover", "speed": 2}]})");
    w.Write("Kits/Broken.json", R"({"components": [{"type": "Mover", "speed": "x"}]})");
    w.Write("Kits/UsesBroken.json", R"({"children": [{"template": "Kits/Broken"}]})");
    w.Write("Scenes/Game.json",
            R"({"roots": [{"template": "KitManagers/Home"}, {"template": "Kits/Gone"}]})");
    w.Write("Anim/Panel.json", R"({"states": "not a template at all")");
    w.Write("Audio/items.json", R"([1, 2, 3])");
    w.Write("CSVs/Loc_Strings.csv", "key\n");

    std::vector<std::string> lines;
    for (const AssetError& e : w.assets.ValidateAll()) lines.push_back(e.ToString());
    const std::vector<std::string> expected = {
        "assets/Kits/Broken.json: /components/0/speed: expected a number",
        "assets/Kits/UsesBroken.json: /children/0/template: template 'Kits/Broken' is broken "
        "(assets/Kits/Broken.json: /components/0/speed: expected a number)",
        "assets/Scenes/Game.json: /roots/1/template: no template 'Kits/Gone' (assets/Kits/Gone.json does not "
        "exist)",
    };
    EXPECT_EQ(lines, expected);

    // Start-up refuses on the same findings, logging each.
    LogCapture log;
    EXPECT_FALSE(w.assets.ValidateForStartup());
    for (const std::string& line : expected) EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << line;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "3 asset problem(s)"));
}

TEST(ValidateAll, AHealthyOrEmptyRootHasNoProblemsAndAMissingOneHasOne) {
    AssetWorld w;
    EXPECT_TRUE(w.assets.ValidateAll().empty());
    w.Write("Characters/Cat.json", R"({"name": "Cat"})");
    w.Write("Scenes/Startup.json", R"({"roots": [{"template": "Characters/Cat"}]})");
    EXPECT_TRUE(w.assets.ValidateAll().empty());

    World other;
    Assets& nowhere = other.AddService<Assets>(other, w.folder.path() / "missing");
    EXPECT_EQ(nowhere.ValidateAll().size(), 1u);
}

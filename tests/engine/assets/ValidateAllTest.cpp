// The asset check walks the whole root: every template and scene is parsed,
// data folders are left to their own loaders, and each problem is listed once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <spdlog/fmt/fmt.h>

#include "AssetTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace assettest;

// Covers a healthy template, a wrong field type, a user of the broken template and a scene with a
// missing one, next to data files that would fail if read as templates. The comparison is exact,
// so an extra, repeated or reordered problem fails too.
TEST(ValidateAll, ListsEveryProblemOnceAndSkipsDataFolders) {
    AssetWorld w;
    w.Write("KitManagers/Home.json", R"({"components": [{"type": "Mover", "speed": 2}]})");
    w.Write("Kits/Broken.json", R"({"components": [{"type": "Mover", "speed": "x"}]})");
    // A user of a broken template gets a problem of its own that quotes the cause, while the
    // broken file is still listed under its own name.
    w.Write("Kits/UsesBroken.json", R"({"children": [{"template": "Kits/Broken"}]})");
    w.Write("Scenes/Game.json",
            R"({"roots": [{"template": "KitManagers/Home"}, {"template": "Kits/Gone"}]})");
    // This text lacks its closing brace and the audio file below is a bare array, so reading
    // either as a template would add lines to the result.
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
    // A summary with the total follows the single findings; 3 matches the length of the expected
    // list.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "3 asset problem(s)"));
}

TEST(ValidateAll, ARootOfManyFilesListsItsProblemsInFileOrder) {
    // Enough files for the check to share them between threads: broken
    // templates, templates using them (read by whichever thread gets there
    // first) and healthy ones, their problems listed once each, by file.
    AssetWorld w;
    std::vector<std::string> expected;
    for (int i = 0; i < 150; ++i) {
        // The number is padded to three digits so that name order matches counting order. Without
        // it, K10 would sort before K9 and the expected list would be in the wrong order.
        const std::string name = fmt::format("Kits/K{:03}", i);
        if (i % 9 == 0) {
            w.Write(name + ".json", R"({"components": [{"type": "Mover", "speed": "x"}]})");
            expected.push_back("assets/" + name + ".json: /components/0/speed: expected a number");
        } else if (i % 9 == 1) {
            // The file just before this one is a broken one: K010 uses K009, for example. Of the
            // 150 files, 17 are broken and 17 use a broken one, which makes 34 problems.
            const std::string broken = fmt::format("Kits/K{:03}", i - 1);
            w.Write(name + ".json", R"({"children": [{"template": ")" + broken + R"("}]})");
            expected.push_back("assets/" + name + ".json: /children/0/template: template '" + broken +
                               "' is broken (assets/" + broken + ".json: /components/0/speed: expected a number)");
        } else {
            w.Write(name + ".json", R"({"children": [{"template": "Kits/Plain"}]})");
        }
    }
    // The healthy files all share this one template, so many of them need it at once.
    w.Write("Kits/Plain.json", R"({"components": [{"type": "Mover", "speed": 1}]})");
    std::vector<std::string> lines;
    for (const AssetError& e : w.assets.ValidateAll()) lines.push_back(e.ToString());
    EXPECT_EQ(lines, expected);
}

TEST(ValidateAll, AHealthyOrEmptyRootHasNoProblemsAndAMissingOneHasOne) {
    AssetWorld w;
    EXPECT_TRUE(w.assets.ValidateAll().empty());
    w.Write("Characters/Cat.json", R"({"name": "Cat"})");
    w.Write("Scenes/Startup.json", R"({"roots": [{"template": "Characters/Cat"}]})");
    EXPECT_TRUE(w.assets.ValidateAll().empty());

    World other;
    Assets& nowhere = other.AddService<Assets>(other, w.folder.path() / "missing");
    // A root that does not exist counts as a problem, unlike one that exists and is empty.
    EXPECT_EQ(nowhere.ValidateAll().size(), 1u);
}

TEST(ValidateAll, TheStartUpStampSkipsTheCheckOnlyWhileNothingUnderTheRootChanged) {
    // This test builds its worlds by hand instead of using AssetWorld, and its templates name
    // Mover and Gadget.
    RegisterTestComponents();
    AssetFolder folder;
    // The stamp lies beside the asset root, not in it, so writing it does not change anything
    // under the root.
    const std::filesystem::path stamp = folder.path().parent_path() / "check.stamp";
    // The world and its Assets are gone when the call returns, so only the files and the stamp
    // carry over from one start to the next.
    const auto start = [&] {  // a new start of the program on the same folders
        World world;
        return world.AddService<Assets>(world, folder.path()).ValidateForStartup(stamp);
    };
    const auto remove = [&](const char* file) { std::filesystem::remove(folder.path() / file); };
    const char* good = R"({"components": [{"type": "Mover", "speed": 2}]})";
    folder.Write("Kits/Good.json", good);
    EXPECT_TRUE(start());
    ASSERT_TRUE(std::filesystem::exists(stamp)) << "a clean check leaves its stamp";
    EXPECT_TRUE(start());

    const struct {
        const char* what;
        std::function<void()> before;  // a clean change, stamped
        std::function<void()> spoil;
    } changes[] = {
        {"a template edited", [] {},
         [&] { folder.Write("Kits/Good.json", R"({"components": [{"type": "Mover", "speed": "fast"}]})"); }},
        {"a broken template added", [] {},
         [&] { folder.Write("Kits/New.json", R"({"children": [{"template": "Kits/Gone"}]})"); }},
        {"a template another uses removed",
         [&] { folder.Write("Kits/New.json", R"({"children": [{"template": "Kits/Good"}]})"); },
         [&] { remove("Kits/Good.json"); }},
        {"a picture a template names removed",
         [&] {
             // The picture is not a template, yet a template depends on it. Its removal must count
             // as a change although no JSON file was touched.
             folder.Write("Art/Icon.png", "png");
             folder.Write("Kits/New.json", R"({"components": [{"type": "Gadget", "icon": "Art/Icon"}]})");
         },
         [&] { remove("Art/Icon.png"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.before();
        // Leaves a stamp that matches the state just before the damage, so the refusal below can
        // only come from the spoiling step.
        ASSERT_TRUE(start());
        c.spoil();
        LogCapture log;
        EXPECT_FALSE(start()) << "the stamp of the last clean check must not hide the change";
        EXPECT_FALSE(std::filesystem::exists(stamp));
        // Cases that never wrote this file are fine, since removing a missing file returns false
        // without an error. Together with the rewrite of Good.json this gives the next case a
        // healthy root.
        remove("Kits/New.json");
        folder.Write("Kits/Good.json", good);
        EXPECT_TRUE(start());
        EXPECT_TRUE(std::filesystem::exists(stamp));
    }
}

// Resource paths come from data: anything that could reach outside the asset
// root is refused before the file system is touched.
#include <gtest/gtest.h>

#include "AssetTestKit.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace assettest;

TEST(ResourcePath, TidiesHarmlessFormsAndRefusesEscapes) {
    const std::pair<const char*, const char*> tidy[] = {
        {"KitManagers/Home", "KitManagers/Home"},
        {"./KitManagers//Home/", "KitManagers/Home"},
        {"Backgrounds/MainMenuBGs/Background_1_Menu", "Backgrounds/MainMenuBGs/Background_1_Menu"},
    };
    for (const auto& [in, out] : tidy) {
        std::string problem;
        // value_or turns a refusal into a visible mismatch instead of reading an empty optional.
        EXPECT_EQ(ResourcePath::Normalise(in, problem).value_or("<refused>"), out) << problem;
    }
    // "a/.." would stay inside the root but is refused all the same: the rule is against ".."
    // itself. "/" and "./" leave nothing once tidied.
    const char* refused[] = {"",     "/",           "./",         "../secret", "a/../../secret",
                             "a/..", "/etc/passwd", "C:/Windows", "a\\..\\b",  "http://host/x"};
    for (const char* in : refused) {
        std::string problem;
        EXPECT_FALSE(ResourcePath::Normalise(in, problem).has_value()) << in;
        EXPECT_FALSE(problem.empty()) << in;
    }
    std::string problem;
    // The explicit length of 3 matters: built from the pointer alone, the view would end at the
    // zero byte and hold just "a", a valid path.
    EXPECT_FALSE(ResourcePath::Normalise(std::string_view("a\0b", 3), problem));
}

TEST(ResourcePath, LoadersRefuseToReadOutsideTheRoot) {
    AssetWorld w;
    // A file beside the asset root that a "../" path would reach.
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a loader looks.
        std::ofstream(w.folder.path().parent_path() / "secret.txt") << "password";
        std::ofstream(w.folder.path().parent_path() / "secret.json") << R"({"name": "Secret"})";
    }
    w.Write("Scenes/Menu.json", R"({"roots": []})");
    // Absolute and without an extension, the form in which the loaders take names.
    const std::string outside = (w.folder.path().parent_path() / "secret").string();
    for (const std::string& path : {std::string("../secret"), std::string("Scenes/../../secret"), outside}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(w.assets.LoadText(path).has_value());
        EXPECT_EQ(w.assets.LoadTemplate(path), nullptr);
        // With the prefix all three names begin with "..", the absolute one included.
        EXPECT_FALSE(w.assets.LoadScene("../../" + path));
        EXPECT_EQ(log.Count(LogLevel::Error) >= 3, true);
        // A refusal must not quote what the file holds.
        for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.message.find("password"), std::string::npos);
    }
}

TEST(ResourcePath, TextAssetsTryCsvThenTxtThenJson) {
    AssetWorld w;
    // Both files exist with different text, so the content read shows which extension won.
    w.Write("CSVs/Loc_Strings.csv", "key,English\n");
    w.Write("CSVs/Loc_Strings.txt", "not this one");
    w.Write("Notes/About.txt", "hello");
    w.Write("Data/Config.json", "{}");

    auto csv = w.assets.LoadText("CSVs/Loc_Strings");
    ASSERT_TRUE(csv);
    // The name is the last path part, without folder or extension.
    EXPECT_EQ(csv->name, "Loc_Strings");
    EXPECT_EQ(csv->text, "key,English\n");
    EXPECT_EQ(w.assets.LoadText("Notes/About")->text, "hello");
    EXPECT_EQ(w.assets.LoadText("Notes/About.txt")->name, "About");  // an explicit extension is fine
    EXPECT_EQ(w.assets.LoadText("Data/Config")->text, "{}");

    LogCapture log;
    EXPECT_FALSE(w.assets.LoadText("CSVs/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Text asset 'CSVs/Missing' not found"));
}

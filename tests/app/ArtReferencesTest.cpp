// The asset check's picture references: a skeleton or particle effect naming
// art that is not there is reported with its file and JSON path; an
// animation track's object path that happens to start with "Art/" is not art.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ArtReferences.h"
#include "support/HeadlessGame.h"

namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

TEST(ArtReferences, ReportsMissingPicturesOnlyInPictureFields) {
    const testsupport::TempDataDir folder("art-refs");
    const std::filesystem::path& root = folder.path();
    Write(root / "Art/Parts/arm.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8"/>)");
    Write(
        root / "Skeletons/fig.json",
        R"({"skins": [{"attachments": {"arm": {"arm": {"sprite": "Art/Parts/arm"}, "leg": {"sprite": "Art/Parts/leg"}}}}]})");
    Write(root / "Anim/Wobble.json", R"({"clips": {"Wobble": {"tracks": [{"path": "Art/Surface"}]}}})");
    Write(root / "Particles/bad.json", R"({"sprite": "Art/Parts/../../etc/passwd"})");

    const auto problems = app::CheckArtReferences(root, {"Anim", "Skeletons", "Particles", "Missing"});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(
        problems[0].find("Skeletons/fig.json: /skins/0/attachments/arm/leg/sprite: art 'Art/Parts/leg'"), 0u)
        << problems[0];
    EXPECT_NE(problems[1].find("Particles/bad.json"), std::string::npos) << problems[1];
}

// The asset check reports a PanelID taken by two panels, in one template or
// across two.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "FrameworkWorld.h"
#include "ui/framework/PanelIdCheck.h"

namespace {

TEST(PanelIdCheck, APanelIdTakenTwiceIsReportedWithBothPlaces) {
    const auto dir = std::filesystem::temp_directory_path() / ("hoprun_panelids_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "UI/Screens");
    // The stream is a temporary, so each file is closed before the lambda returns and the check
    // reads complete text.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / "UI/Screens" / name) << text; };
    write("Shop.json", fwtest::Screen("Shop", ""));
    // The clash is in the id alone: the nested object is named Inner but its Panel takes "Shop".
    write("Costumes.json", fwtest::Screen("Costumes", "", fwtest::Screen("Inner", "", "", "Shop")));
    write("Settings.json", fwtest::Screen("Settings", ""));
    const std::vector<std::string> problems = ui::CheckPanelIds(dir);
    // Removed before the assertions, since a failing ASSERT_EQ returns at once and would leave the
    // directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(problems.size(), 1u);
    // Index 3 is the Panel, after RectTransform, CanvasGroup and Animator in Screen().
    EXPECT_EQ(problems[0],
              "UI/Screens/Shop.json: /components/3/id: PanelID Shop is taken by another panel too "
              "(UI/Screens/Costumes.json: /children/0/components/3/id)");
}

}  // namespace

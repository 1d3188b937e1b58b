#pragma once
// The asset check's look at the screens: every Panel written in a template
// under UI/ takes one PanelID, and no two panels may take the same one (the
// running game keeps only the later; see PanelManager). Problems come back as
// "<file>: <json path>: <problem>" lines.
#include <filesystem>
#include <string>
#include <vector>

namespace ui {

std::vector<std::string> CheckPanelIds(const std::filesystem::path& assetDir);

}  // namespace ui

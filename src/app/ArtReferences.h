#pragma once
// Every picture the data names must exist. Templates and scenes have their
// art checked by the template reader; skeletons, particle effects and
// animation clips name art in fields of their own, and a missing file there
// would only show up as an empty spot in a round. This walks the JSON of the
// given folders and resolves every picture field ("sprite", "iconSprite",
// "image" ...) that starts with "Art/" the way the renderer does.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// One line per unresolved reference: "<file>: <json path>: art '<path>' not found".
std::vector<std::string> CheckArtReferences(const std::filesystem::path& assetDir,
                                            const std::vector<std::string>& folders);

}  // namespace app

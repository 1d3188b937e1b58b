#pragma once
// Resource paths name assets relative to the asset root, without extension,
// with '/' between folders: "KitManagers/Home" is assets/KitManagers/Home.json.
//
// Paths come from data files, so they are checked before they touch the file
// system: they must be relative, must not step out of the root with "..", and
// may not carry backslashes, drive letters or NUL bytes. "." and repeated
// slashes are tidied away.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ResourcePath {

// The tidy form of `path`, or nothing with `problem` saying why it is refused.
std::optional<std::string> Normalise(std::string_view path, std::string& problem);

// The last segment of a resource path: "CSVs/Loc_Strings" -> "Loc_Strings".
std::string_view LastSegment(std::string_view path);

// The resource paths of every `extension` file under `folder` of `root`,
// subfolders included, sorted ("Skeletons/player", ...); none when the
// folder does not exist.
std::vector<std::string> InFolder(const std::filesystem::path& root, std::string_view folder,
                                  std::string_view extension);

}  // namespace engine::ResourcePath

/*
 * Checks and tidies resource paths, and lists the assets in a folder in the same extensionless
 * form. Normalise works on text alone and never touches the file system, while InFolder walks the
 * disk.
 */
#include "engine/assets/ResourcePath.h"

#include <algorithm>

namespace engine::ResourcePath {

// Characters and prefixes are refused first, then the path is rebuilt segment by segment:
// "./Kits//Home/" becomes "Kits/Home". `problem` is written only on failure.
std::optional<std::string> Normalise(std::string_view path, std::string& problem) {
    if (path.empty()) {
        problem = "empty resource path";
        return std::nullopt;
    }
    if (path.find('\0') != std::string_view::npos) {
        problem = "resource path contains a NUL byte";
        return std::nullopt;
    }
    if (path.find('\\') != std::string_view::npos) {
        problem = "resource path '" + std::string(path) + "' uses '\\'; separate folders with '/'";
        return std::nullopt;
    }
    // Has to come before the loop, which skips empty segments and would quietly turn "/Kits" into
    // the relative "Kits".
    if (path.front() == '/') {
        problem =
            "resource path '" + std::string(path) + "' is absolute; paths are relative to the asset root";
        return std::nullopt;
    }
    if (path.find(':') != std::string_view::npos) {
        problem =
            "resource path '" + std::string(path) + "' contains ':' (drive letters and URLs are refused)";
        return std::nullopt;
    }
    // The loop consumes `path`, so the messages after this point need a copy of the full text.
    const std::string original(path);
    std::string out;
    out.reserve(path.size());
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        // Refused even where it would stay inside the root, as in "a/../b". Only a whole segment
        // counts, so "a..b" is accepted.
        if (part == "..") {
            problem = "resource path '" + original + "' may not contain '..'";
            return std::nullopt;
        }
        if (!out.empty()) out += '/';
        out += part;
    }
    // Reached by paths such as "." or "./", whose segments were all skipped.
    if (out.empty()) {
        problem = "resource path '" + original + "' names no file";
        return std::nullopt;
    }
    return out;
}

std::string_view LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> InFolder(const std::filesystem::path& root, std::string_view folder,
                                  std::string_view extension) {
    std::vector<std::string> paths;
    std::error_code ec;
    // With an error code, a folder that cannot be opened yields an end iterator, so the loop is
    // skipped and the list stays empty.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, ec)) {
        // path::extension() includes the dot, so `extension` must too, as in ".json".
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        std::filesystem::path relative = std::filesystem::relative(entry.path(), root, ec);
        if (ec) continue;
        // Strips only the last extension: "a.b.json" becomes "a.b".
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    // Directory iteration order is unspecified; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace engine::ResourcePath

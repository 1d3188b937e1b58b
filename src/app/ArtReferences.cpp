/*
 * Parses each .json file under the given folders and recurses through its tree, carrying the
 * latest object key and the JSON path down to every string. One sprite loader serves the whole
 * run, and a failed lookup adds a line and lets the walk go on, so one call gathers them all.
 */
#include "app/ArtReferences.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/JsonPath.h"
#include "engine/render/SpriteLoader.h"

namespace app {

namespace {

constexpr std::string_view kArtPrefix = "Art/";

// Fields that name a picture ("sprite", "iconSprite", ...). Other fields may
// hold paths that merely start with "Art/" (an animation track's object path).
bool NamesArt(const std::string& key) {
    // Lower-casing first lets "iconSprite" match as "iconsprite"; the unsigned char cast keeps
    // bytes above 127 from reaching tolower as negative values, which is undefined.
    std::string lower;
    for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("sprite") != std::string::npos || lower.find("image") != std::string::npos;
}

void Walk(const nlohmann::json& node, const std::string& key, const std::string& where,
          const std::string& file, engine::SpriteLoader& loader, std::vector<std::string>& problems) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it)
            Walk(it.value(), it.key(), engine::jsonpath::Child(where, it.key()), file, loader, problems);
    } else if (node.is_array()) {
        // Elements inherit the array's key, so strings listed under "images" are still checked as
        // pictures.
        for (std::size_t i = 0; i < node.size(); ++i)
            Walk(node[i], key, engine::jsonpath::Child(where, i), file, loader, problems);
    } else if (node.is_string()) {
        const std::string& value = node.get_ref<const std::string&>();
        if (NamesArt(key) && value.starts_with(kArtPrefix) && loader.Find(value) == nullptr)
            problems.push_back(engine::jsonpath::Located(file, where, "art '" + value + "' not found"));
    }
}

}  // namespace

std::vector<std::string> CheckArtReferences(const std::filesystem::path& assetDir,
                                            const std::vector<std::string>& folders) {
    std::vector<std::string> problems;
    engine::SpriteLoader loader(assetDir);
    for (const std::string& folder : folders) {
        std::error_code ec;
        // Passing ec makes a folder that cannot be opened an empty range instead of an exception,
        // so it adds no problems.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assetDir / folder, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::string file = std::filesystem::relative(entry.path(), assetDir).string();
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // Unreadable JSON is reported by the readers that own each folder.
            nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
            // With exceptions off, a syntax error yields a discarded value; comments in the JSON
            // are accepted.
            if (doc.is_discarded()) continue;
            Walk(doc, "", "", file, loader, problems);
        }
    }
    return problems;
}

}  // namespace app

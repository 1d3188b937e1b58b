#pragma once
// A text file from the asset root: tables (.csv), plain text (.txt) and JSON
// read as text (.json). `name` is the file's name without folder or
// extension ("Loc_Strings" for CSVs/Loc_Strings.csv).
#include <string>
#include <vector>

namespace engine {

struct TextAsset {
    std::string name;
    std::string text;

    // Tried in this order when a resource path has no extension.
    static const std::vector<std::string>& AssetExtensions() {
        static const std::vector<std::string> kExtensions = {".csv", ".txt", ".json"};
        return kExtensions;
    }
};

}  // namespace engine

/*
 * Finds panel ids used more than once in the JSON templates below assetDir/UI. CheckPanelIds
 * gathers and sorts the files, then Walk descends each document's children. One map of seen ids is
 * shared by all documents, so clashes between files are found as well as those within one.
 */
#include "ui/framework/PanelIdCheck.h"

#include <algorithm>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

namespace ui {
namespace {

struct Seen {
    std::string file, path;
};

void Walk(const nlohmann::json& node, const std::string& path, const std::string& file,
          std::map<std::string, Seen>& seen, std::vector<std::string>& problems) {
    if (!node.is_object()) return;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (size_t i = 0; i < comps->size(); ++i) {
            const auto& c = (*comps)[i];
            if (!c.is_object() || c.value("type", "") != "Panel") continue;
            // A missing or non-string id counts as "Popups", the default of Panel::id, so two
            // panels without an id clash.
            const std::string id = c.contains("id") && c["id"].is_string() ? c["id"].get<std::string>() : "Popups";
            const std::string at = path + "/components/" + std::to_string(i) + "/id";
            // try_emplace leaves an existing entry alone, so the first holder stays and each later
            // one is reported against it. A path looks like "/children/0/components/2/id".
            auto [it, fresh] = seen.try_emplace(id, Seen{file, at});
            if (!fresh)
                problems.push_back(file + ": " + at + ": PanelID " + id + " is taken by another panel too (" +
                                   it->second.file + ": " + it->second.path + ")");
        }
    }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (size_t i = 0; i < kids->size(); ++i)
            Walk((*kids)[i], path + "/children/" + std::to_string(i), file, seen, problems);
}

}  // namespace

std::vector<std::string> CheckPanelIds(const std::filesystem::path& assetDir) {
    std::vector<std::string> problems;
    std::map<std::string, Seen> seen;
    // With an error code, a missing UI directory gives an empty loop instead of an exception.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assetDir / "UI", ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // stable messages whatever the file system's order
    for (const auto& f : files) {
        std::ifstream in(f);
        // Parse errors give a discarded value instead of throwing, and comments in the JSON are
        // accepted.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
        if (doc.is_discarded()) continue;  // the template check reports unreadable files
        Walk(doc, "", std::filesystem::relative(f, assetDir).generic_string(), seen, problems);
    }
    return problems;
}

}  // namespace ui

#pragma once
// Reads template and scene JSON into Templates, reporting every problem with
// the file and JSON path. A document with any problem yields no Template: a
// broken asset is refused whole, never built in part.
//
// Template:  { "name", "tag", "layer", "active", "transform", "components", "children" }
//            or an instance of another template: { "template": "Path", and optionally
//            "name", "tag", "layer", "active", "transform" to override, "components":
//            { "Type": { field: value ... } } to change fields of the root's components and
//            "children": { "Child/Path": { the same keys but children } } for objects below }
// Scene:     { "roots": [ <template-shaped objects> ... ] }
// See assets/README.md for the whole format.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/ParseContext.h"

namespace engine {

class Template;

class TemplateParser {
public:
    struct Source {
        std::string file;          // shown in errors
        std::string resourcePath;  // "" for text parsed in code
        std::string defaultName;   // the root's name when the JSON gives none
        AssetSource* assets = nullptr;
        // Called with the fraction of objects read so far (0..1).
        std::function<void(float)> progress;
    };

    static std::shared_ptr<const Template> ParseTemplate(const Json& document, const Source& source,
                                                         std::vector<AssetError>& errors);
    static std::shared_ptr<const Template> ParseScene(const Json& document, const Source& source,
                                                      std::vector<AssetError>& errors);
    // JSON text to a document; a syntax error is reported with line and column.
    // "invalid JSON: <what, at which line and column>" for a failed parse;
    // every JSON data reader reports through this, so all name the place.
    static std::string InvalidJson(const std::exception& parseError);

    static std::optional<Json> ParseJson(std::string_view text, const std::string& file,
                                         std::vector<AssetError>& errors);

    // Children may nest this deep; deeper is refused rather than risk the stack.
    static constexpr int kMaxDepth = 64;
};

}  // namespace engine

#pragma once
// State shared by everything that reads one asset file: where the reader is
// inside the JSON (for error messages), the list problems go to, and the
// asset root it may consult (existence of referenced assets, nested
// templates). Field parsers, including custom ones, report through it.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonPath.h"

namespace engine {

// Object key order is kept as written, so setters run in document order and
// problems are reported top to bottom.
using Json = nlohmann::ordered_json;

class Template;
struct ComponentSpec;

// What a parse may ask of the asset root. Implemented by Assets.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // "" when the (already normalised) resource path names a file with one of
    // the extensions; otherwise what is wrong.
    virtual std::string CheckExists(const std::string& path, const std::vector<std::string>& extensions) = 0;
    // The template at a (normalised) resource path, loaded if need be; null
    // with `problem` set when it cannot be had (missing, broken, a cycle).
    virtual std::shared_ptr<const Template> LoadNested(const std::string& path, std::string& problem) = 0;
};

class ParseContext {
public:
    ParseContext(std::string file, std::vector<AssetError>& errors, AssetSource* source = nullptr)
        : m_file(std::move(file)), m_errors(&errors), m_source(source) {}

    const std::string& file() const { return m_file; }
    // JSON pointer of the value being read; "/" for the document itself.
    std::string path() const { return jsonpath::Shown(m_path); }
    AssetSource* source() const { return m_source; }

    // Records a problem at the current path.
    void Error(std::string problem) { m_errors->push_back({m_file, path(), std::move(problem)}); }
    void ErrorAt(std::string jsonPath, std::string problem) {
        m_errors->push_back({m_file, std::move(jsonPath), std::move(problem)});
    }
    size_t errorCount() const { return m_errors->size(); }

    // The component whose fields are being read (template parsing only;
    // null elsewhere). Custom field parsers add object references to it that
    // the template then checks like any reference field, e.g. the targets of
    // bound action lists.
    ComponentSpec* currentComponent() const { return m_component; }
    void SetCurrentComponent(ComponentSpec* component) { m_component = component; }

    // Steps into an object key or array index for as long as it lives.
    class Segment {
    public:
        Segment(ParseContext& ctx, std::string_view key);
        Segment(ParseContext& ctx, size_t index);
        ~Segment() { m_ctx.m_path.resize(m_length); }
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

    private:
        ParseContext& m_ctx;
        size_t m_length;
    };

    // Reads a resource path value (a string; null or "" for none), checks it
    // is safe and names an existing file with one of the extensions. Returns
    // the tidy path ("" for none), or nothing after reporting the problem.
    std::optional<std::string> ReadAssetPath(const Json& value, const std::vector<std::string>& extensions);

private:
    std::string m_file;
    std::vector<AssetError>* m_errors;
    AssetSource* m_source;
    ComponentSpec* m_component = nullptr;
    std::string m_path;
};

// Keys starting with "//" are designers' notes and are skipped everywhere.
inline bool IsCommentKey(std::string_view key) {
    return key.size() >= 2 && key[0] == '/' && key[1] == '/';
}

}  // namespace engine

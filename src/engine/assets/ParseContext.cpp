/*
 * Tracks the position inside the JSON document and checks references to other assets. A Segment
 * appends one step to the shared path and its destructor cuts the path back to the saved length,
 * so segments must end in reverse order of creation, as nested scopes do.
 */
#include "engine/assets/ParseContext.h"

#include "engine/assets/JsonPath.h"
#include "engine/assets/ResourcePath.h"

namespace engine {

ParseContext::Segment::Segment(ParseContext& ctx, std::string_view key)
    : m_ctx(ctx), m_length(ctx.m_path.size()) {
    jsonpath::AppendKey(ctx.m_path, key);
}

ParseContext::Segment::Segment(ParseContext& ctx, size_t index) : m_ctx(ctx), m_length(ctx.m_path.size()) {
    jsonpath::AppendIndex(ctx.m_path, index);
}

std::optional<std::string> ParseContext::ReadAssetPath(const Json& value,
                                                       const std::vector<std::string>& extensions) {
    // An empty string means "no asset" and counts as success; nullopt means a reported error, so
    // callers must test the optional and not the text.
    if (value.is_null()) return std::string();
    if (!value.is_string()) {
        Error("expected a resource path (a string) or null");
        return std::nullopt;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) return std::string();
    std::string problem;
    std::optional<std::string> tidy = ResourcePath::Normalise(text, problem);
    if (!tidy) {
        Error(problem);
        return std::nullopt;
    }
    if (!m_source) {
        Error("asset reference '" + *tidy + "' cannot be checked: no asset root");
        return std::nullopt;
    }
    // An empty answer means the file exists, so `problem` is overwritten here and tested again.
    problem = m_source->CheckExists(*tidy, extensions);
    if (!problem.empty()) {
        Error(problem);
        return std::nullopt;
    }
    return tidy;
}

}  // namespace engine

#include "engine/assets/ParseContext.h"

#include "engine/assets/ResourcePath.h"

namespace engine {

ParseContext::Segment::Segment(ParseContext& ctx, std::string_view key)
    : m_ctx(ctx), m_length(ctx.m_path.size()) {
    // JSON pointer escaping: '~' -> "~0", '/' -> "~1".
    std::string& p = ctx.m_path;
    p += '/';
    for (char c : key) {
        if (c == '~')
            p += "~0";
        else if (c == '/')
            p += "~1";
        else
            p += c;
    }
}

ParseContext::Segment::Segment(ParseContext& ctx, size_t index) : m_ctx(ctx), m_length(ctx.m_path.size()) {
    ctx.m_path += '/';
    ctx.m_path += std::to_string(index);
}

std::optional<std::string> ParseContext::ReadAssetPath(const Json& value,
                                                       const std::vector<std::string>& extensions) {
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
    problem = m_source->CheckExists(*tidy, extensions);
    if (!problem.empty()) {
        Error(problem);
        return std::nullopt;
    }
    return tidy;
}

}  // namespace engine

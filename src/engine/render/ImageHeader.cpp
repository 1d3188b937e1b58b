#include "engine/render/ImageHeader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace engine {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Start of the root element's attribute text (just past "<svg"), skipping the
// XML declaration, comments and a doctype.
size_t FindSvgRoot(std::string_view text) {
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        std::string_view rest = text.substr(pos);
        if (rest.starts_with("<!--")) {
            size_t end = text.find("-->", pos + 4);
            if (end == std::string_view::npos) return std::string_view::npos;
            pos = end + 3;
            continue;
        }
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            size_t end = text.find('>', pos);
            if (end == std::string_view::npos) return std::string_view::npos;
            pos = end + 1;
            continue;
        }
        if (rest.starts_with("<svg") && rest.size() > 4 &&
            (IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/'))
            return pos + 4;
        return std::string_view::npos;  // the first element is not <svg>
    }
    return std::string_view::npos;
}

// The value of attribute `name` inside the tag text, if present.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        size_t nameStart = i;
        while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/') ++i;
        std::string_view attr = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') {
            if (attr.empty()) ++i;  // stray character
            continue;
        }
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const char quote = tag[i++];
        size_t valueEnd = tag.find(quote, i);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        if (attr == name) return tag.substr(i, valueEnd - i);
        i = valueEnd + 1;
    }
    return std::nullopt;
}

// Parses numbers separated by spaces or commas.
std::vector<float> Numbers(std::string_view s) {
    std::vector<float> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (IsSpace(s[i]) || s[i] == ',')) ++i;
        if (i >= s.size()) break;
        float v = 0;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
        if (ec != std::errc()) return {};
        out.push_back(v);
        i = static_cast<size_t>(end - s.data());
    }
    return out;
}

// A length in pixels: a plain number or one ending in "px". Other units
// (%, mm, em ...) say nothing about pixels and are ignored.
std::optional<float> PixelLength(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    if (s.ends_with("px")) s.remove_suffix(2);
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !(v > 0) || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A length that is a number (with or without "px") yet no usable size:
// zero, negative, infinite or not a number. The rasteriser fails on these
// with no useful error, so they are refused by name.
bool IsUnusableNumber(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    if (s.ends_with("px")) s.remove_suffix(2);
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    const bool number = (ec == std::errc() || ec == std::errc::result_out_of_range) && end == s.data() + s.size() &&
                        !s.empty();
    return number && !(v > 0 && std::isfinite(v));
}

// The root tag's attribute text [start, end) (between "<svg" and '>').
bool FindRootTag(std::string_view text, size_t& start, size_t& end, std::string& problem) {
    start = FindSvgRoot(text);
    if (start == std::string_view::npos) {
        problem = "no <svg> root element";
        return false;
    }
    // The tag ends at the first '>' outside quotes.
    end = start;
    char quote = 0;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    if (end >= text.size()) {
        problem = "unterminated <svg> tag";
        return false;
    }
    if (end > start && text[end - 1] == '/') --end;  // a self-closing root
    return true;
}

}  // namespace

std::optional<ImageHeader> ReadSvgHeader(std::string_view text, std::string& problem) {
    size_t start = 0, end = 0;
    if (!FindRootTag(text, start, end, problem)) return std::nullopt;
    const std::string_view tag = text.substr(start, end - start);

    ImageHeader header;
    std::optional<std::vector<float>> viewBox;
    if (auto vb = Attribute(tag, "viewBox")) {
        std::vector<float> n = Numbers(*vb);
        if (n.size() == 4 && n[2] > 0 && n[3] > 0 && std::isfinite(n[0]) && std::isfinite(n[1]) &&
            std::isfinite(n[2]) && std::isfinite(n[3]))
            viewBox = std::move(n);
    }
    std::optional<float> width, height;
    for (const char* side : {"width", "height"}) {
        if (auto value = Attribute(tag, side); value && IsUnusableNumber(*value)) {
            problem = std::string("the <svg> root's ") + side + " '" + std::string(*value) +
                      "' is not a positive size";
            return std::nullopt;
        }
    }
    if (auto w = Attribute(tag, "width")) width = PixelLength(*w);
    if (auto h = Attribute(tag, "height")) height = PixelLength(*h);
    if (viewBox) {
        // One side given: keep the viewBox's aspect ratio; none: the viewBox's size.
        if (width && !height) {
            height = *width * (*viewBox)[3] / (*viewBox)[2];
        } else if (height && !width) {
            width = *height * (*viewBox)[2] / (*viewBox)[3];
        } else if (!width && !height) {
            width = (*viewBox)[2];
            height = (*viewBox)[3];
        }
    }
    if (!width || !height) {
        problem = "the <svg> root has neither a pixel width/height nor a viewBox";
        return std::nullopt;
    }
    if (*width > kMaxArtSide || *height > kMaxArtSide) {
        problem = fmt::format("the picture is {}x{} art pixels; art is limited to {} per side", *width, *height,
                              kMaxArtSide);
        return std::nullopt;
    }
    header.width = *width;
    header.height = *height;
    header.viewBox = viewBox ? Rect{(*viewBox)[0], (*viewBox)[1], (*viewBox)[2], (*viewBox)[3]}
                             : Rect{0, 0, *width, *height};
    // The user-space origin: the viewBox's (0, 0), or the top-left corner
    // when there is no viewBox.
    float fx = 0, fyFromTop = 0;
    if (viewBox) {
        fx = -(*viewBox)[0] / (*viewBox)[2];
        fyFromTop = -(*viewBox)[1] / (*viewBox)[3];
    }
    if (fx >= 0 && fx <= 1 && fyFromTop >= 0 && fyFromTop <= 1) header.originPivot = Vec2{fx, 1 - fyFromTop};
    return header;
}

std::optional<std::string> ReframeSvg(std::string_view text, Rect window, int pixelWidth, int pixelHeight) {
    size_t start = 0, end = 0;
    std::string problem;
    if (!FindRootTag(text, start, end, problem) || pixelWidth <= 0 || pixelHeight <= 0 ||
        !(window.width > 0) || !(window.height > 0))
        return std::nullopt;
    // Copy the root's attributes except the ones that size and place it.
    const std::string_view tag = text.substr(start, end - start);
    std::string kept;
    size_t i = 0;
    while (i < tag.size()) {
        const size_t attrStart = i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        const size_t nameStart = i;
        while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=') ++i;
        const std::string_view name = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && IsSpace(tag[i])) ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                const size_t close = tag.find(tag[i], i + 1);
                if (close == std::string_view::npos) return std::nullopt;
                i = close + 1;
            }
        }
        if (i == attrStart) ++i;  // never stall on a stray character
        if (name != "width" && name != "height" && name != "viewBox" && name != "preserveAspectRatio")
            kept.append(tag.substr(attrStart, i - attrStart));
    }
    std::string out;
    out.reserve(text.size() + 96);
    out.append(text.substr(0, start));
    out.append(kept);
    // "none": map the window onto the pixels exactly, with no centring, so
    // neighbouring strips meet where the whole picture would.
    out.append(fmt::format(" width=\"{}\" height=\"{}\" viewBox=\"{} {} {} {}\" preserveAspectRatio=\"none\"",
                           pixelWidth, pixelHeight, window.x, window.y, window.width, window.height));
    out.append(text.substr(end));
    return out;
}

std::optional<ImageHeader> ReadPngHeader(std::string_view bytes, std::string& problem) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.substr(0, 8) != std::string_view(kSignature, 8) ||
        bytes.substr(12, 4) != "IHDR") {
        problem = "not a PNG file";
        return std::nullopt;
    }
    auto be32 = [&](size_t at) {
        std::uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 65535 || h > 65535) {
        problem = "PNG size out of range";
        return std::nullopt;
    }
    ImageHeader header;
    header.width = static_cast<float>(w);
    header.height = static_cast<float>(h);
    header.viewBox = {0, 0, header.width, header.height};
    return header;
}

}  // namespace engine

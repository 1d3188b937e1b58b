/*
 * Turns label markup into styled runs in one pass from left to right. Parse asks ReadTag about
 * each '<': a recognised tag ends the run collected so far and changes the open styles, and
 * everything else is copied as text. TagLengthAt uses the same reader but doesn't know which tags
 * are open, so it gives a length even for a closing tag that Parse would leave in the text.
 * ParseColor decodes the values of color tags and can also be called alone. Nothing is kept
 * between calls.
 */
#include "engine/ui/RichTextParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine::ui {
namespace {

enum class TagKind { None, Bold, Italic, Color, Size };

// Callers must test kind before using length: ReadTag fills in length for bracketed text such as
// "<foo>" too, while kind stays None.
struct Tag {
    TagKind kind = TagKind::None;
    bool closing = false;
    std::optional<Color> color;
    float size = 0;
    size_t length = 0;
};

// The casts matter because tolower is undefined for negative values, and bytes of non-ASCII UTF-8
// text can be negative as plain char.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Removes one matching pair of quotes; a mismatched pair stays and makes the value fail later. The
// size check keeps a lone quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the tag at text[pos] ('<' there) when it is one we understand.
Tag ReadTag(std::string_view text, size_t pos) {
    Tag tag;
    if (pos >= text.size() || text[pos] != '<') return tag;
    const size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return tag;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    if (body.size() > 40) return tag;  // no tag of ours is that long
    // Counts both brackets: for "<b>" at position 0, close is 2 and the length is 3.
    tag.length = close - pos + 1;
    // A closing tag must be the bare name, so "</color=red>" or "</b >" keeps kind None and is
    // shown as text.
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (EqualsNoCase(body, "b"))
            tag.kind = TagKind::Bold;
        else if (EqualsNoCase(body, "i"))
            tag.kind = TagKind::Italic;
        else if (EqualsNoCase(body, "color"))
            tag.kind = TagKind::Color;
        else if (EqualsNoCase(body, "size"))
            tag.kind = TagKind::Size;
        return tag;
    }
    if (EqualsNoCase(body, "b")) {
        tag.kind = TagKind::Bold;
        return tag;
    }
    if (EqualsNoCase(body, "i")) {
        tag.kind = TagKind::Italic;
        return tag;
    }
    // Spaces are not trimmed: "size = 40" yields the name "size ", which matches nothing.
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return tag;
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (EqualsNoCase(name, "color")) {
        tag.color = RichTextParser::ParseColor(value);
        if (tag.color) tag.kind = TagKind::Color;
    } else if (EqualsNoCase(name, "size")) {
        float size = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The whole value must be consumed, which rejects "40px". The range test also turns away
        // "nan" and "inf", which from_chars accepts as numbers.
        if (ec == std::errc{} && end == value.data() + value.size() && size > 0 && size <= 1000) {
            tag.kind = TagKind::Size;
            tag.size = size;
        }
    }
    return tag;
}

// The style in force at one point of the text. Parse compares whole styles to decide whether two
// neighbouring pieces belong in one run.
struct Style {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    std::optional<float> size;
    bool operator==(const Style& o) const {
        return bold == o.bold && italic == o.italic && color == o.color && size == o.size;
    }
};

}  // namespace

std::optional<Color> RichTextParser::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        std::vector<int> digits;
        for (char c : hex) {
            const int d = HexDigit(c);
            // One bad digit rejects the whole value, and the tag then stays in the text.
            if (d < 0) return std::nullopt;
            digits.push_back(d);
        }
        // Joins two digits into a byte, "80" giving 8 * 16 + 0 = 128. It doesn't check the index,
        // so it may run only after the digit count is known.
        auto pair = [&](size_t i) { return digits[i] * 16 + digits[i + 1]; };
        // Multiplying by 17 doubles the digit, as the short form requires: f becomes 15 * 17 =
        // 255, the same as ff.
        if (digits.size() == 3) return Color::FromBytes(digits[0] * 17, digits[1] * 17, digits[2] * 17);
        if (digits.size() == 6) return Color::FromBytes(pair(0), pair(2), pair(4));
        if (digits.size() == 8) return Color::FromBytes(pair(0), pair(2), pair(4), pair(6));
        return std::nullopt;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNames[] = {
        {"white", Color::White()},    {"black", Color::Black()},       {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : kNames)
        if (EqualsNoCase(value, n.name)) return n.color;
    return std::nullopt;
}

size_t RichTextParser::TagLengthAt(std::string_view text, size_t pos) {
    const Tag tag = ReadTag(text, pos);
    return tag.kind == TagKind::None ? 0 : tag.length;
}

// Empty text gives no runs at all, with or without markup.
std::vector<TextRun> RichTextParser::Parse(std::string_view text, bool markup) {
    std::vector<TextRun> runs;
    if (!markup) {
        if (!text.empty()) {
            TextRun run;
            run.text = std::string(text);
            runs.push_back(std::move(run));
        }
        return runs;
    }
    // One stack per kind, so </b> closes the innermost <b> whatever else is open.
    int bold = 0, italic = 0;
    // Colours and sizes keep their values so that a closing tag brings back the enclosing one;
    // bold and italic have nothing to restore, so a count is enough.
    std::vector<Color> colors;
    std::vector<float> sizes;
    auto current = [&] {
        Style s;
        s.bold = bold > 0;
        s.italic = italic > 0;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        return s;
    };
    Style runStyle = current();
    std::string runText;
    // Stores the collected text under runStyle, so it must run before runStyle changes. In
    // "a<b></b>b" the empty bold piece is dropped and "b" joins the run of "a", giving one run
    // "ab".
    auto flush = [&] {
        if (runText.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            const Style lastStyle{last.bold, last.italic, last.color, last.size};
            if (lastStyle == runStyle) {
                last.text += runText;
                runText.clear();
                return;
            }
        }
        runs.push_back({std::move(runText), runStyle.bold, runStyle.italic, runStyle.color, runStyle.size});
        // A moved-from string has unspecified contents, so it is emptied explicitly before reuse.
        runText.clear();
    };

    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '<') {
            const Tag tag = ReadTag(text, pos);
            bool applied = tag.kind != TagKind::None;
            // A closing tag counts only if its kind is open. Without this test the pops below
            // would run on empty vectors and the counters would go negative.
            if (applied && tag.closing) {
                switch (tag.kind) {
                    case TagKind::Bold:
                        applied = bold > 0;
                        break;
                    case TagKind::Italic:
                        applied = italic > 0;
                        break;
                    case TagKind::Color:
                        applied = !colors.empty();
                        break;
                    case TagKind::Size:
                        applied = !sizes.empty();
                        break;
                    case TagKind::None:
                        break;
                }
            }
            if (applied) {
                flush();
                switch (tag.kind) {
                    case TagKind::Bold:
                        bold += tag.closing ? -1 : 1;
                        break;
                    case TagKind::Italic:
                        italic += tag.closing ? -1 : 1;
                        break;
                    case TagKind::Color:
                        if (tag.closing)
                            colors.pop_back();
                        else
                            colors.push_back(*tag.color);
                        break;
                    case TagKind::Size:
                        if (tag.closing)
                            sizes.pop_back();
                        else
                            sizes.push_back(tag.size);
                        break;
                    case TagKind::None:
                        break;
                }
                runStyle = current();
                pos += tag.length;
                continue;
            }
        }
        // Only one byte is taken, even when a '<' was refused, so "<<b>" shows the first '<' and
        // still reads the "<b>" after it. UTF-8 characters stay whole, since '<' never occurs
        // inside a multi-byte sequence.
        runText.push_back(text[pos]);
        ++pos;
    }
    // Stores the text after the last tag, which no later tag would flush.
    flush();
    return runs;
}

}  // namespace engine::ui

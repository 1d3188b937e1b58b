/*
 * Turns one label's text into lines of positioned runs. Build cleans the UTF-8, has it parsed into
 * styled runs, cuts these into words, spaces and breaks, and collects them into lines while a
 * running x decides where to wrap. A second pass joins neighbours of one style, measures the
 * joined runs and stacks the lines from the top. Alignment comes last because it needs the width
 * of the widest line. Widths and heights both come from Measurer, so the two passes work from the
 * same faces.
 */
#include "engine/ui/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

// Final look of a piece of text: pixelSize is already scaled, and an empty color means that no tag
// set one, which leaves the choice to the rasteriser.
struct Style {
    int pixelSize;
    bool bold, italic;
    std::optional<Color> color;
    bool operator==(const Style& o) const {
        return pixelSize == o.pixelSize && bold == o.bold && italic == o.italic && color == o.color;
    }
};

enum class TokenKind { Word, Space, Newline };

struct Token {
    TokenKind kind;
    std::string text;
    Style style;
};

// Fonts are fetched again for every use: the library may close faces it
// has not used lately, so a pointer is not kept across calls.
class Measurer {
public:
    // Keeps a reference and a view, not copies, so the library and the font path must outlive the
    // Measurer. Here it is a local of one call.
    Measurer(FontLibrary& fonts, std::string_view font) : m_fonts(fonts), m_font(font) {}

    // May give null; the three measuring methods below each have a fallback for that.
    TTF_Font* Face(const Style& s) { return m_fonts.Get(m_font, s.bold, s.italic, s.pixelSize); }

    // Empty text, a missing face and a failed measurement all count as width 0, so such text takes
    // no room on its line. The copy is there because SDL_ttf wants a terminated string and a view
    // need not be one.
    float Width(const Style& s, std::string_view text) {
        if (text.empty()) return 0;
        TTF_Font* f = Face(s);
        if (!f) return 0;
        int w = 0, h = 0;
        const std::string z(text);
        if (TTF_SizeUTF8(f, z.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    }
    // How many bytes of `text` (whole characters, at least one) fit in `width`.
    size_t FittingBytes(const Style& s, std::string_view text, float width) {
        TTF_Font* f = Face(s);
        size_t pos = 0;
        // Build cuts long words in a loop that ends when no bytes are left, so a result of 0 would
        // make it spin forever. `text` must not be empty; the loop there guarantees it.
        Utf8::Next(text, pos);  // never less than one character
        if (!f) return pos;
        const std::string z(text);
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(f, z.c_str(), static_cast<int>(width), &extent, &count) != 0) return pos;
        size_t bytes = 0;
        // SDL_ttf counts characters, while the caller cuts bytes. For "ñan" with two characters
        // fitting, the walk gives 3 bytes, as "ñ" takes two.
        for (int i = 0; i < count && bytes < text.size(); ++i) Utf8::Next(text, bytes);
        return std::max(bytes, pos);
    }
    // Ascent and descent both come out as positive distances from the baseline; SDL_ttf reports
    // the descent as negative, hence the sign change. Without a face they are estimated: size 20
    // gives 16, 4 and a skip of 24, so lines still get a height.
    void Metrics(const Style& s, float& ascent, float& descent, float& skip) {
        TTF_Font* f = Face(s);
        if (!f) {
            ascent = static_cast<float>(s.pixelSize) * 0.8f;
            descent = static_cast<float>(s.pixelSize) * 0.2f;
            skip = static_cast<float>(s.pixelSize) * 1.2f;
            return;
        }
        ascent = static_cast<float>(TTF_FontAscent(f));
        descent = static_cast<float>(-TTF_FontDescent(f));
        skip = static_cast<float>(TTF_FontLineSkip(f));
    }

private:
    FontLibrary& m_fonts;
    std::string_view m_font;
};

std::vector<Token> Tokenise(const std::vector<TextRun>& runs, const TextLayoutInput& in) {
    std::vector<Token> tokens;
    // With pixelSize 28 and authoredSize 14 the scale is 2, so a run of size 20 becomes 40 pixels.
    // An authored size of 0 or less would break the division and counts as scale 1.
    const float scale = in.authoredSize > 0 ? static_cast<float>(in.pixelSize) / in.authoredSize : 1.0f;
    for (const TextRun& run : runs) {
        Style style{in.pixelSize, in.bold || run.bold, in.italic || run.italic, run.color};
        if (run.size) {
            style.pixelSize = std::clamp(static_cast<int>(std::lround(*run.size * scale)),
                                         FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
        }
        const std::string& t = run.text;
        size_t i = 0;
        // A token never spans two runs, so a word whose style changes in the middle arrives as two
        // Word tokens.
        while (i < t.size()) {
            const char c = t[i];
            if (c == '\n') {
                tokens.push_back({TokenKind::Newline, {}, style});
                ++i;
            } else if (c == '\r') {
                ++i;  // "\r\n" from tables: the '\n' breaks the line
            } else if (c == ' ' || c == '\t') {
                size_t j = i;
                while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
                // Tabs turn into one plain space each, and the whole stretch is a single token.
                tokens.push_back({TokenKind::Space, std::string(j - i, ' '), style});
                i = j;
            } else {
                // Comparing bytes works on UTF-8 here: the four separators are ASCII and cannot
                // occur inside a longer character.
                size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\t' && t[j] != '\n' && t[j] != '\r') ++j;
                tokens.push_back({TokenKind::Word, t.substr(i, j - i), style});
                i = j;
            }
        }
    }
    return tokens;
}

// `space` marks what may be trimmed at a wrap and what lineHasWord ignores. The empty piece of a
// forced break sets it too.
struct Piece {
    std::string text;
    Style style;
    bool space;
};

}  // namespace

// Markup and line breaks get no treatment here, and the height is the font's line skip without any
// line spacing.
Vec2 TextLayout::MeasureLine(FontLibrary& fonts, std::string_view text, std::string_view font, int pixelSize,
                             bool bold, bool italic) {
    Measurer m(fonts, font);
    const Style s{pixelSize, bold, italic, std::nullopt};
    float ascent = 0, descent = 0, skip = 0;
    m.Metrics(s, ascent, descent, skip);
    return {m.Width(s, Utf8::Sanitise(text)), skip};
}

TextBlock TextLayout::Build(FontLibrary& fonts, const TextLayoutInput& in) {
    TextBlock block;
    if (in.text.empty()) return block;
    const std::string clean = Utf8::Sanitise(in.text);
    const std::vector<TextRun> runs = RichTextParser::Parse(clean, in.richText);
    for (const TextRun& r : runs)
        if (r.color) block.hasColorTags = true;
    const std::vector<Token> tokens = Tokenise(runs, in);
    Measurer m(fonts, in.font);
    const bool wrap = in.wrapWidth > 0;
    const Style baseStyle{in.pixelSize, in.bold, in.italic, std::nullopt};

    // Lines as pieces first; widths are measured per merged run afterwards.
    std::vector<std::vector<Piece>> lines(1);
    // Width used so far on the last line. It must go back to 0 whenever a line is added, or the
    // next word wraps too early.
    float x = 0;
    auto lineHasWord = [&] {
        for (const Piece& p : lines.back())
            if (!p.space) return true;
        return false;
    };
    // For wraps only; a forced break adds its line directly and leaves trailing spaces in place.
    auto newLine = [&] {
        // Spaces at the end of a broken line take no room.
        while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
        lines.emplace_back();
        x = 0;
    };
    for (const Token& tok : tokens) {
        if (tok.kind == TokenKind::Newline) {
            // A forced break keeps the line's style for its height.
            if (lines.back().empty()) lines.back().push_back({"", tok.style, true});
            lines.emplace_back();
            x = 0;
            continue;
        }
        const float w = m.Width(tok.style, tok.text);
        // Spaces never wrap by themselves, even past the edge; the next word decides. With
        // wrapWidth 100, x 70, a space of 5 and a word of 30, 105 is too wide, so the space is
        // trimmed and the word starts the next line.
        if (tok.kind == TokenKind::Space) {
            lines.back().push_back({tok.text, tok.style, true});
            x += w;
            continue;
        }
        // Comes before the cutting below, so a too long word starts on a fresh line instead of
        // filling up the rest of one that has words.
        if (wrap && x + w > in.wrapWidth && lineHasWord()) newLine();
        if (wrap && w > in.wrapWidth) {
            // A word longer than a whole line is cut into line-sized pieces.
            std::string_view rest = tok.text;
            while (!rest.empty()) {
                const float room = in.wrapWidth - x;
                size_t fit = m.FittingBytes(tok.style, rest, std::max(room, 0.0f));
                // Beside earlier content the piece may still be too wide, as at least one
                // character is returned; then it is tried again on a new line. At x 0 it is taken
                // even if too wide, since another new line would gain nothing and the loop would
                // not end.
                if (x > 0 && m.Width(tok.style, rest.substr(0, fit)) > room) {
                    newLine();
                    continue;
                }
                lines.back().push_back({std::string(rest.substr(0, fit)), tok.style, false});
                x += m.Width(tok.style, rest.substr(0, fit));
                rest.remove_prefix(fit);
                if (!rest.empty()) {
                    block.brokeWord = true;
                    newLine();
                }
            }
            continue;
        }
        lines.back().push_back({tok.text, tok.style, false});
        x += w;
    }

    float top = 0;
    for (const std::vector<Piece>& pieces : lines) {
        LaidOutLine line;
        float ascent = 0, descent = 0, skip = 0;
        // The label's own style counts only for a line without pieces. The first piece replaces
        // these values, so a line of small text alone is not held at the label's height.
        m.Metrics(baseStyle, ascent, descent, skip);
        bool first = true;
        for (const Piece& p : pieces) {
            float a = 0, d = 0, s = 0;
            m.Metrics(p.style, a, d, s);
            if (first) {
                ascent = a;
                descent = d;
                skip = s;
                first = false;
            } else {
                ascent = std::max(ascent, a);
                descent = std::max(descent, d);
                skip = std::max(skip, s);
            }
            if (p.text.empty()) continue;
            // Pieces of one style become one run, which is measured and later drawn in one go.
            // Colour is compared as well because a run has a single colour.
            const bool merge = !line.runs.empty() && line.runs.back().pixelSize == p.style.pixelSize &&
                               line.runs.back().bold == p.style.bold &&
                               line.runs.back().italic == p.style.italic &&
                               line.runs.back().color == p.style.color;
            if (merge)
                line.runs.back().text += p.text;
            else
                line.runs.push_back(
                    {p.text, 0, 0, p.style.pixelSize, p.style.bold, p.style.italic, p.style.color});
        }
        float lx = 0;
        for (LaidOutRun& run : line.runs) {
            run.x = lx;
            // Measured anew on the joined text: kerning across the joins can make it differ from
            // the sum used for wrapping.
            run.width = m.Width({run.pixelSize, run.bold, run.italic, run.color}, run.text);
            lx += run.width;
        }
        line.width = lx;
        // With skip 24, ascent 19 and descent 6 the line is 25 high, so the tallest glyphs still
        // fit. A negative spacing counts as 0, which keeps `top` from moving upwards.
        line.height = std::max(skip, ascent + descent) * std::max(in.lineSpacing, 0.0f);
        line.baseline = ascent;
        line.top = top;
        top += line.height;
        block.width = std::max(block.width, line.width);
        block.lines.push_back(std::move(line));
    }
    // A trailing break leaves an empty last line that only adds height.
    if (block.lines.size() > 1 && block.lines.back().runs.empty() && lines.back().empty()) {
        // "a\n" ends up as one line. "a\n\n" keeps two, as the blank line in the middle holds the
        // empty piece of its break and only the last one is dropped.
        top -= block.lines.back().height;
        block.lines.pop_back();
    }
    block.height = top;
    // Lines are aligned within the widest line, not within wrapWidth. Centring rounds down to a
    // whole pixel: 15 spare pixels shift a line by 7.
    for (LaidOutLine& line : block.lines) {
        const float spare = block.width - line.width;
        line.x = in.horizontalAlign == 1 ? std::floor(spare * 0.5f) : in.horizontalAlign == 2 ? spare : 0;
    }
    return block;
}

}  // namespace engine::ui

#pragma once
// The small markup labels understand, case-insensitive:
//   <b>bold</b>  <i>slanted</i>  <color=#RRGGBB>..</color> (also #RRGGBBAA, #RGB
//   and the names white, black, red, green, blue, yellow, orange, grey/gray)
//   <size=40>..</size> (in the label's font size units)
// Tags nest. Anything that is not one of these tags, an unmatched closing
// tag, or a tag with a bad value stays in the text as written, so a stray
// "<" in a translation shows up instead of swallowing the line. Tags left
// open run to the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct TextRun {
    std::string text;  // UTF-8; may contain '\n'
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    std::optional<float> size;  // font size units; none = the label's size
};

class RichTextParser {
public:
    // Splits marked-up text into runs of one style (adjacent runs of the same
    // style are merged). With `markup` false the whole text is one run.
    static std::vector<TextRun> Parse(std::string_view text, bool markup = true);
    // The length of a well-formed tag starting at text[pos], or 0.
    static size_t TagLengthAt(std::string_view text, size_t pos);
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine::ui

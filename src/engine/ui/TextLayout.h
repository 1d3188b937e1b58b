#pragma once
// Lays UI text out in pixels: rich-text runs broken into lines at spaces
// (or inside a word too long for a line), each line aligned left, centred or
// right within the block. Measurement uses the real font metrics, so "¿Qué?"
// measures as it will be drawn.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class FontLibrary;

struct TextLayoutInput {
    std::string_view text;
    bool richText = true;
    std::string_view font;  // resource path; "" is the default font
    bool bold = false;
    bool italic = false;
    int pixelSize = 14;
    // Size tags are in the label's font size units; they are scaled by
    // pixelSize / authoredSize (the canvas scale and best fit).
    float authoredSize = 14;
    float wrapWidth = 0;  // pixels; 0 or less: no wrapping
    float lineSpacing = 1;
    int horizontalAlign = 0;  // 0 left, 1 centre, 2 right
};

struct LaidOutRun {
    std::string text;
    float x = 0;  // from the line's left edge
    float width = 0;
    int pixelSize = 14;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
};

struct LaidOutLine {
    std::vector<LaidOutRun> runs;
    float x = 0;  // left edge within the block
    float width = 0;
    float top = 0;       // from the block's top, downwards
    float height = 0;    // line advance
    float baseline = 0;  // from the line's top
};

struct TextBlock {
    std::vector<LaidOutLine> lines;
    float width = 0, height = 0;
    bool hasColorTags = false;
    // A word was split because it did not fit a line on its own.
    bool brokeWord = false;
};

class TextLayout {
public:
    static TextBlock Build(FontLibrary& fonts, const TextLayoutInput& input);
    // Width and height in pixels of one line of plain text.
    static Vec2 MeasureLine(FontLibrary& fonts, std::string_view text, std::string_view font, int pixelSize,
                            bool bold = false, bool italic = false);
};

}  // namespace engine::ui

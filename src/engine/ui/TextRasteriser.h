#pragma once
// Draws a laid-out text block into a picture with SDL_ttf.
//
// Glyphs without a colour tag are drawn white, so the label's colour (and
// its fades) can be applied at drawing time without rasterising again; with
// colour tags the plain runs are drawn in `baseColor` and the picture is
// marked as coloured.
//
// rasterisedCount() counts pictures made: the cache in Text keeps an
// unchanged label from ever coming back here.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {

class FontLibrary;
struct TextBlock;
struct TextImage;

class TextRasteriser {
public:
    explicit TextRasteriser(FontLibrary& fonts) : m_fonts(fonts) {}

    // nullptr for an empty block or when no font can draw it.
    std::shared_ptr<const TextImage> Rasterise(const TextBlock& block, std::string_view font,
                                               Color baseColor);

    std::uint64_t rasterisedCount() const { return m_count; }

private:
    FontLibrary& m_fonts;
    std::uint64_t m_count = 0;
    std::uint64_t m_nextId = 1;
};

}  // namespace engine::ui

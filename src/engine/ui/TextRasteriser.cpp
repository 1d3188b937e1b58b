/*
 * Paints the runs of a laid-out block onto one transparent ARGB picture. Rasterise makes the
 * target, renders each run with its face, converts the result to ARGB, scales it by a colour tag's
 * alpha and lets Merge put it at its place on the line's baseline. A run that cannot be rendered
 * is left out and the others are still drawn. The finished surface passes to a TextImage, which
 * frees it.
 */
#include "engine/ui/TextRasteriser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextImage.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
namespace {

// Longest side of a picture in pixels. A larger block is cut off at the right or bottom, as Merge
// skips what falls outside.
constexpr int kMaxSide = 4096;

// Copies `src` into `dst` at (x, y), keeping the stronger alpha where glyph
// boxes overlap (slanted runs reach into their neighbours). Blending onto the
// transparent picture would darken the glyph edges instead.
void Merge(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    // Reads and writes whole 32-bit pixels with alpha in the top byte, so both surfaces must be
    // ARGB8888.
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* in = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(src->pixels) + sy * src->pitch);
        auto* out =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            const std::uint32_t p = in[sx];
            // Alpha 200 replaces 120; on a tie the pixel drawn first stays.
            if ((p >> 24) > (out[dx] >> 24)) out[dx] = p;
        }
    }
}

}  // namespace

// Takes over the surface, so the caller must not free it. A null surface leaves the size at 0.
TextImage::TextImage(std::uint64_t id_, SDL_Surface* surface_) : id(id_), surface(surface_) {
    if (surface) {
        width = surface->w;
        height = surface->h;
    }
}

TextImage::~TextImage() {
    if (surface) SDL_FreeSurface(surface);
}

std::shared_ptr<const TextImage> TextRasteriser::Rasterise(const TextBlock& block, std::string_view font,
                                                           Color baseColor) {
    // Rounded up so that a fraction does not cost the last column: a width of 80.2 gives 81.
    const int w = std::min(kMaxSide, static_cast<int>(std::ceil(block.width)));
    const int h = std::min(kMaxSide, static_cast<int>(std::ceil(block.height)));
    if (w <= 0 || h <= 0 || !m_fonts.available()) return nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        Log::Errorf("No memory for a {}x{} text picture: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(target, nullptr, 0);
    // The base colour's alpha is not drawn in, because the painter applies it later even to
    // coloured pictures.
    const SDL_Color plain = block.hasColorTags
                                ? SDL_Color{baseColor.R8(), baseColor.G8(), baseColor.B8(), 255}
                                : SDL_Color{255, 255, 255, 255};
    for (const LaidOutLine& line : block.lines) {
        for (const LaidOutRun& run : line.runs) {
            TTF_Font* face = m_fonts.Get(font, run.bold, run.italic, run.pixelSize);
            if (!face || run.text.empty()) continue;
            const SDL_Color c =
                run.color ? SDL_Color{run.color->R8(), run.color->G8(), run.color->B8(), run.color->A8()}
                          : plain;
            // Solid colour, alpha carries the glyph coverage.
            SDL_Surface* glyphs =
                TTF_RenderUTF8_Blended(face, run.text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
            if (!glyphs) continue;
            // `argb` may be the same surface as `glyphs`; the check before the first free below
            // keeps it from being freed twice.
            SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? glyphs
                                    : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                if (c.a != 255) {
                    // A colour tag with its own alpha scales the coverage.
                    for (int y = 0; y < argb->h; ++y) {
                        auto* row = reinterpret_cast<std::uint32_t*>(
                            static_cast<std::uint8_t*>(argb->pixels) + y * argb->pitch);
                        for (int x = 0; x < argb->w; ++x) {
                            // Adding 127 rounds to the nearest value: coverage 150 with alpha 200
                            // gives 118, where plain division would give 117.
                            const std::uint32_t a = ((row[x] >> 24) * c.a + 127) / 255;
                            row[x] = (row[x] & 0x00FFFFFFu) | (a << 24);
                        }
                    }
                }
                const int ascent = TTF_FontAscent(face);
                const int x = static_cast<int>(std::lround(line.x + run.x));
                // The rendered surface starts one ascent above its baseline, so runs of different
                // sizes meet on one line. With top 30, baseline 20 and ascent 12, y is 38 and the
                // baseline falls at 50.
                const int y = static_cast<int>(std::lround(line.top + line.baseline)) - ascent;
                Merge(argb, target, x, y);
                if (argb != glyphs) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(glyphs);
        }
    }
    // Reached only when a picture was made, so the early returns use up neither a count nor an id.
    ++m_count;
    auto image = std::make_shared<TextImage>(m_nextId++, target);
    image->coloured = block.hasColorTags;
    return image;
}

}  // namespace engine::ui

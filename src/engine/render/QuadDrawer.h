#pragma once
// Turns sorted DrawItems into SDL draw calls for one view.
//
// Pictures are fetched from the TextureCache at the size the view needs.
// Texture coordinates past 0..1 are drawn as one piece per repeat of the
// picture (SDL textures do not repeat by themselves). Axis-aligned,
// unmirrored pieces go through SDL_RenderCopy, snapped to whole pixels so a
// picture drawn at its own size is copied unscaled (the software renderer's
// fast path); rotated, sheared or mirrored pieces go through
// SDL_RenderGeometry.
//
// With a SoftCanvas (the software renderer), the same pieces go to the
// engine's own rasteriser instead of SDL: unscaled copies, stretched copies
// and parallelograms, with the same tints and blends.
//
// The flash (_FillPhase towards _FillColor) is two passes: the picture with
// its tint scaled by (1 - phase), then the picture's white silhouette added
// on top, modulated by phase x fill colour. Together they give
//   alpha x lerp(picture x tint, fill colour, phase) + (1 - alpha) x background.
#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/DrawItem.h"
#include "engine/render/TextureCache.h"
#include "engine/render/soft/SoftCanvas.h"

namespace engine {

class SpriteLoader;

class QuadDrawer {
public:
    // Draws through `canvas` when given, else through `renderer`.
    QuadDrawer(SDL_Renderer* renderer, TextureCache& textures, SpriteLoader& sprites,
               soft::SoftCanvas* canvas = nullptr)
        : m_renderer(renderer), m_textures(textures), m_sprites(sprites), m_canvas(canvas) {}

    // World items seen through `view`, drawn into `pixels` (SDL coordinates,
    // origin top-left) at `pixelsPerUnit`.
    void BeginWorld(Rect view, SDL_FRect pixels, float pixelsPerUnit);
    // Screen items on an output `outputHeight` pixels tall.
    void BeginScreen(int outputHeight);

    void Draw(const DrawItem& item);
    // The picture an item needs, when it is not made yet (false otherwise).
    bool Missing(const DrawItem& item, TextureCache::Request& out) const;
    int piecesDrawn() const { return m_pieces; }
    void ResetCount() { m_pieces = 0; }

private:
    struct Corner {
        float x, y;  // SDL pixels
    };
    Corner ToPixels(Vec2 p) const;
    float RasterScale(const DrawItem& item) const;
    void DrawPlain(const DrawItem& item, const Corner (&q)[4]);
    void DrawPieces(const DrawItem& item, const Corner (&q)[4], const TextureCache::Entry& picture,
                    const TextureCache::Entry* silhouette);

    SDL_Renderer* m_renderer;
    TextureCache& m_textures;
    SpriteLoader& m_sprites;
    soft::SoftCanvas* m_canvas;
    bool m_screen = false;
    Rect m_view{};
    SDL_FRect m_pixels{};
    float m_ppu = 1;
    int m_outputHeight = 0;
    int m_pieces = 0;
};

}  // namespace engine

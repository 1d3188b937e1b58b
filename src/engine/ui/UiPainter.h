#pragma once
// Draws a UiDrawList with an SDL renderer: sprite art through the render
// service's TextureCache (rasterised at the size it appears), text pictures
// as textures of their own, clip rectangles for masks.
//
// Axis-aligned quads drawn at their texture's size are plain copies on whole
// pixels (sharp text, and the software renderer's fast path); scaled ones
// are scaled copies; rotated quads and radial fills go through
// SDL_RenderGeometry.
//
// With the engine's rasteriser (the software renderer) the same commands go
// to its SoftCanvas instead: tints are applied as drawn (nothing baked), text
// pictures are kept as the rasteriser's images.
//
// Tinted pictures that stay the same get their tint baked in (see
// TintedTextures.h). Text textures are kept per picture and dropped once unused for a while.
// They belong to the renderer: the painter never destroys them after that
// renderer may be gone (SDL frees a renderer's textures with it).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

#include "engine/ui/TintedTextures.h"

namespace engine {
class SpriteLoader;
class TextureCache;
namespace soft {
class SoftCanvas;
class SoftImage;
}  // namespace soft
}  // namespace engine

namespace engine::ui {

class UiDrawList;
struct TextImage;

class UiPainter {
public:
    // `art` and `sprites` may be null (plain and text commands still draw).
    // With a `canvas` everything is drawn on it and nothing through SDL.
    void Paint(SDL_Renderer& renderer, TextureCache* art, SpriteLoader* sprites, const UiDrawList& list,
               int outputHeight, soft::SoftCanvas* canvas = nullptr);
    // Drops text textures not used in the last `keepFrames` paints.
    void Trim(long keepFrames);
    // Forgets every text texture (the renderer is going away with them).
    void Forget() {
        m_text.clear();
        m_tints.Forget();
    }

    size_t textTextures() const { return m_text.size(); }
    size_t bakedTints() const { return m_tints.size(); }
    int lastPieces() const { return m_pieces; }

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;           // made when SDL draws it
        std::shared_ptr<const soft::SoftImage> soft;  // made when the rasteriser draws it
        long lastUsed = 0;
        // The picture it was made from; once no label holds it any more the
        // texture goes too (a score that changes every frame makes a new
        // picture every frame).
        std::weak_ptr<const TextImage> image;
    };
    void DropReplacedText();
    // The text picture ready for SDL (or, with `forCanvas`, for the
    // rasteriser); nullptr when it cannot be made.
    const TextTexture* TextFor(SDL_Renderer& renderer, const std::shared_ptr<const TextImage>& image,
                               bool forCanvas);

    SDL_Renderer* m_renderer = nullptr;
    std::unordered_map<std::uint64_t, TextTexture> m_text;
    TintedTextures m_tints;
    long m_frame = 0;
    int m_pieces = 0;
};

}  // namespace engine::ui

#pragma once
// One textured (or plain) quad to draw: what renderers hand the RenderService.
//
// Geometry is a parallelogram given by its four corners in world units (or in
// screen pixels for screen-space items), so rotation, scale and flips are
// already applied by whoever builds the item. Texture coordinates are
// fractions of the whole picture, measured from its top-left corner; values
// past 0..1 repeat the picture (scrolling and tiled layers), and u0 > u1 or
// v0 > v1 mirror it.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Interned art file (SpriteLoader). kNoTexture draws a plain coloured quad.
using TextureId = std::int32_t;
inline constexpr TextureId kNoTexture = -1;

enum class DrawSpace : std::uint8_t {
    World,   // corners in world units, drawn by every camera that sees them
    Screen,  // corners in output pixels, origin bottom-left, drawn over all cameras
};

struct DrawItem {
    // Bottom-left, bottom-right, top-right, top-left of the picture as it
    // should appear (before any mirroring through the texture coordinates).
    std::array<Vec2, 4> corners{};
    TextureId texture = kNoTexture;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Art pixels per world unit of the picture: with the camera's zoom it
    // decides the pixel size the art is rasterised at. Ignored for plain quads
    // and for screen-space items (drawn at one art pixel per output pixel).
    float pixelsPerUnit = 128;
    Color color = Color::White();      // multiplied into the picture
    Color fillColor = Color::White();  // flash colour ...
    float fillPhase = 0;               // ... and how far towards it (0..1)
    DrawSpace space = DrawSpace::World;
    // Sorting: layer index (SortingLayers), order in layer, then larger z
    // first (farther away). Filled from the renderer by DrawList::Add.
    std::int16_t sortingLayer = 1;
    int sortingOrder = 0;
    float z = 0;
};

}  // namespace engine

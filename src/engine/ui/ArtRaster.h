#pragma once
// Sprite art rasterised to a surface at a pixel size, the same way the
// render service's texture cache does it (SVG at that size keeping its
// aspect; PNG resampled), for pictures the UI bakes its own tints into.
struct SDL_Surface;

namespace engine {
struct ArtImage;
}

namespace engine::ui {

// An ARGB8888 surface the caller frees, or nullptr.
SDL_Surface* RasteriseArt(const ArtImage& art, int width, int height);

}  // namespace engine::ui

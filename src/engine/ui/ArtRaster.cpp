/*
 * Loads a picture file and returns it as an ARGB8888 surface of the requested size, or null on any
 * failure. SVG art is drawn at that size directly, while other formats are loaded at their own
 * size, converted and then stretched. Each intermediate surface is freed here, so the caller owns
 * only the result.
 */
#include "engine/ui/ArtRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/SpriteLoader.h"

namespace engine::ui {

SDL_Surface* RasteriseArt(const ArtImage& art, int width, int height) {
    // The same per-side limit the sprite textures keep (see TextureCache).
    constexpr int kMaxRasterSide = 4096;
    if (width <= 0 || height <= 0 || width > kMaxRasterSide || height > kMaxRasterSide) return nullptr;
    SDL_ClearError();
    SDL_Surface* raw = nullptr;
    if (art.format == ArtFormat::Svg) {
        SDL_RWops* rw = SDL_RWFromFile(art.file.string().c_str(), "rb");
        if (!rw) return nullptr;
        raw = IMG_LoadSizedSVG_RW(rw, width, height);
        // The SVG loader leaves the stream open, so it is closed here whether or not loading
        // worked.
        SDL_RWclose(rw);
    } else {
        raw = IMG_Load(art.file.string().c_str());
    }
    if (!raw) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    // SVG results are returned as they are, since their kept aspect can make them differ from the
    // requested size and stretching would distort them.
    if (!converted || art.format == ArtFormat::Svg || (converted->w == width && converted->h == height))
        return converted;
    // The linear stretch needs 32-bit surfaces of the same format, which is why the conversion
    // comes first.
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sized && SDL_SoftStretchLinear(converted, nullptr, sized, nullptr) != 0) {
        SDL_FreeSurface(sized);
        sized = nullptr;
    }
    SDL_FreeSurface(converted);
    return sized;
}

}  // namespace engine::ui

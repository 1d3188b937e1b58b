/*
 * Saves the frame a renderer holds as a PNG. SavePng settles the scale and the folder first, then
 * reads the pixels, enlarges them if asked and writes the file. Surfaces are passed as raw
 * pointers, so SavePng frees what ReadPixels and Upscale hand back. The two helpers report failure
 * only as nullptr; SavePng does the logging.
 */
#include "engine/render/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::ScreenCapture {

SDL_Surface* ReadPixels(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
        SDL_FreeSurface(shot);
        return nullptr;
    }
    // The back buffer's alpha means nothing on screen; a screenshot is opaque.
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch because SDL may pad them. RGBA32 means the byte order R, G, B,
        // A on any machine, so alpha is byte 3 of a pixel.
        auto* row = static_cast<std::uint8_t*>(shot->pixels) + y * shot->pitch;
        for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
    }
    return shot;
}

SDL_Surface* Upscale(SDL_Surface* source, int scale) {
    const int w = source->w * scale, h = source->h * scale;
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, source->format->format);
    if (!big) return nullptr;
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(source->pixels) + (y / scale) * source->pitch);
        auto* dst =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(big->pixels) + y * big->pitch);
        // Only the first row of each group of `scale` is built pixel by pixel; the rest copy the
        // finished row above. At scale 3, row 3 comes from source row 1, and rows 4 and 5 copy row
        // 3.
        if (y % scale != 0) {
            std::memcpy(dst, static_cast<const std::uint8_t*>(big->pixels) + (y - 1) * big->pitch,
                        static_cast<size_t>(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x) dst[x] = src[x / scale];
    }
    return big;
}

bool SavePng(SDL_Renderer* renderer, const std::filesystem::path& path, int scale) {
    if (scale < 1 || scale > kMaxScale) {
        const int clamped = std::clamp(scale, 1, kMaxScale);
        Log::Warningf("Screen capture scale {} is outside 1..{}; using {}", scale, kMaxScale, clamped);
        scale = clamped;
    }
    if (path.empty()) {
        Log::Error("Screen capture needs a file name");
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), ec)) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec || !std::filesystem::is_directory(path.parent_path())) {
            // The path can still not be a directory without an error being reported; this code
            // gives the log a reason.
            if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
            Log::Errorf("Screen capture: cannot create the folder {}: {}", path.parent_path().string(),
                        ec.message());
            return false;
        }
    }
    SDL_Surface* shot = ReadPixels(renderer);
    if (!shot) {
        Log::Errorf("Screen capture: cannot read the frame: {}", SDL_GetError());
        return false;
    }
    SDL_Surface* out = shot;
    if (scale > 1) {
        out = Upscale(shot, scale);
        // The small surface is finished with even if scaling failed. At scale 1 `out` is `shot`
        // itself, released by the free at the end.
        SDL_FreeSurface(shot);
        if (!out) {
            Log::Errorf("Screen capture: cannot scale the frame: {}", SDL_GetError());
            return false;
        }
    }
    const bool ok = IMG_SavePNG(out, path.string().c_str()) == 0;
    if (!ok) Log::Errorf("Screen capture: cannot write {}: {}", path.string(), SDL_GetError());
    SDL_FreeSurface(out);
    return ok;
}

}  // namespace engine::ScreenCapture

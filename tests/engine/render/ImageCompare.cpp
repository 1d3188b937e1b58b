/*
 * Moves pictures between PNG files and tightly packed arrays of four bytes per pixel, and measures
 * or draws how far two of them differ. Loading and saving both pass through an RGBA32 surface and
 * copy row by row, because surface rows may be padded while the array's are not. Nothing throws on
 * a bad file or size: the caller gets an unfilled image or false and has to check for it.
 */
#include "ImageCompare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace rendertest {

double ImageDifference::differingFraction() const {
    // With no pixels counted the answer is 1.0, so a comparison that never ran can't pass as a
    // perfect match.
    return totalPixels > 0 ? static_cast<double>(differingPixels) / totalPixels : 1.0;
}

// A pixel counts once, by its worst channel, alpha included. At tolerance 3, channel differences
// of 1, 0, 4 and 0 make one differing pixel, while a worst of exactly 3 makes none.
ImageDifference Compare(const Image& expected, const Image& actual, int channelTolerance) {
    ImageDifference d;
    // Two empty pictures do not count as the same size.
    d.sameSize = expected.width == actual.width && expected.height == actual.height && expected.width > 0;
    if (!d.sameSize) return d;
    d.totalPixels = expected.width * expected.height;
    for (size_t i = 0; i < expected.pixels.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(expected.pixels[i + c] - actual.pixels[i + c]));
        d.largestDifference = std::max(d.largestDifference, worst);
        if (worst > channelTolerance) ++d.differingPixels;
    }
    return d;
}

Image LoadPng(const std::filesystem::path& file) {
    Image image;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return image;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made its own surface, so the raw one can go even if that failed.
    SDL_FreeSurface(raw);
    if (!s) return image;
    image.width = s->w;
    image.height = s->h;
    image.pixels.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4],
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return image;
}

bool SavePng(const Image& image, const std::filesystem::path& file) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::error_code ec;
    // The error code keeps this from throwing; if the folder is still missing, the save below
    // fails and returns false.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch,
                    &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4],
                    static_cast<size_t>(image.width) * 4);
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Differences are drawn four times as strong to be visible: 3 becomes 12, and 64 or more is capped
// at 255. Equal pixels come out black.
Image DifferenceImage(const Image& expected, const Image& actual) {
    Image out;
    if (expected.width != actual.width || expected.height != actual.height) return out;
    out.width = expected.width;
    out.height = expected.height;
    out.pixels.resize(expected.pixels.size());
    for (size_t i = 0; i < expected.pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            out.pixels[i + c] = static_cast<unsigned char>(
                std::min(255, 4 * std::abs(expected.pixels[i + c] - actual.pixels[i + c])));
        // Opaque, so a difference in alpha alone does not show.
        out.pixels[i + 3] = 255;
    }
    return out;
}

}  // namespace rendertest

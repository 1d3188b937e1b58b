#pragma once
// The pixels of one laid-out label: a straight-alpha ARGB picture made once
// per distinct (text, font, size, colour tags, wrap width) and reused until
// one of them changes. `id` is unique per rasterisation, so the painter can
// keep one texture per picture and drop it when the picture is replaced.
#include <cstdint>

struct SDL_Surface;

namespace engine::ui {

struct TextImage {
    TextImage(std::uint64_t id, SDL_Surface* surface);
    ~TextImage();
    TextImage(const TextImage&) = delete;
    TextImage& operator=(const TextImage&) = delete;

    std::uint64_t id;
    SDL_Surface* surface;  // owned; ARGB8888
    int width = 0, height = 0;
    // Glyphs were drawn in their final colours (colour tags): the painter
    // applies only alpha, not the label's colour.
    bool coloured = false;
};

}  // namespace engine::ui

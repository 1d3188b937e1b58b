#pragma once
// Writes what a renderer has drawn (its back buffer, before presenting) to a
// PNG file, each pixel repeated `scale` times across and down. The picture
// is saved opaque, whatever alpha the back buffer holds.
#include <filesystem>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::ScreenCapture {

inline constexpr int kMaxScale = 8;

// False (logged) when the pixels cannot be read or the file cannot be
// written. A missing folder is created. A scale outside 1..kMaxScale is
// clamped (logged).
bool SavePng(SDL_Renderer* renderer, const std::filesystem::path& path, int scale);

// The renderer's output as an RGBA32 surface (caller frees), or nullptr.
SDL_Surface* ReadPixels(SDL_Renderer* renderer);
// A new surface `scale` times larger, by pixel repetition (caller frees).
SDL_Surface* Upscale(SDL_Surface* source, int scale);

}  // namespace engine::ScreenCapture

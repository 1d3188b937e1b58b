#pragma once
// Shared set-up for the drawing tests: a World with a RenderService (headless
// or a hidden software-rendered window under SDL's dummy video driver), a
// throw-away asset folder to write test art into, and pixel reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"

namespace rendertest {

// A fresh folder under the system temp folder, removed again at the end.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    const std::filesystem::path& root() const { return m_root; }
    // Writes `text` to root/relative (folders made as needed).
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path m_root;
};

// An SVG of w x h px filled with one colour, its user-space origin (the
// sprite's pivot) at (originX, originY) px from the top-left corner; by
// default at the centre.
std::string SolidSvg(int w, int h, const std::string& fill, int originX = -1, int originY = -1);

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// An RGBA picture in memory (top-left origin).
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // 4 bytes a pixel
    Rgba At(int x, int y) const;
};

// A World with rendering. Windowed fixtures draw with the software renderer
// into a hidden window of width x height pixels.
class RenderWorld {
public:
    // `ownRasteriser`: whether the software renderer's frame is drawn by the
    // engine's rasteriser (as the game does) or by SDL's blitters.
    RenderWorld(bool windowed, const std::filesystem::path& assets, int width = 320, int height = 180,
                bool ownRasteriser = true);
    engine::World& world() { return *m_world; }
    engine::RenderService& render() { return *m_render; }
    // A camera object at (x, y) showing `size` units above and below.
    engine::Camera& AddCamera(float x, float y, float size, const std::string& name = "Camera");
    // Draws the scene and reads it back.
    Image Snapshot();
    Rgba PixelAt(int x, int y) { return Snapshot().At(x, y); }

private:
    std::unique_ptr<engine::World> m_world;
    engine::RenderService* m_render = nullptr;
};

}  // namespace rendertest

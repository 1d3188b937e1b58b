/*
 * Gives the drawing tests a world they can render and read back as plain RGBA bytes. TempAssets
 * holds a randomly named folder for as long as it lives, and SolidSvg makes the text of simple art
 * to write into it. RenderWorld creates the world first and adds the render service to it, keeping
 * only a pointer, so the service is usable only as long as the world. Snapshot draws the scene,
 * then copies the result into an Image that no longer depends on the renderer.
 */
#include "RenderFixture.h"

#include <cstring>
#include <fstream>
#include <random>

#include "engine/render/ScreenCapture.h"

namespace rendertest {

TempAssets::TempAssets() {
    std::random_device rd;
    m_root = std::filesystem::temp_directory_path() /
             ("hoprun_render_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_root);
}

TempAssets::~TempAssets() {
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void TempAssets::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = m_root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string SolidSvg(int w, int h, const std::string& fill, int originX, int originY) {
    // Negative means "not given", so an origin left of or above the picture cannot be asked for.
    // Odd sizes round down: 5 gives 2.
    if (originX < 0) originX = w / 2;
    if (originY < 0) originY = h / 2;
    // Shifting the viewBox by the origin puts user-space (0, 0) at the pivot: 64 x 64 by default
    // gives "-32 -32 64 64", and the rectangle starts at the same corner to fill it.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"" + std::to_string(-originX) + " " + std::to_string(-originY) +
           " " + std::to_string(w) + " " + std::to_string(h) + "\"><rect x=\"" + std::to_string(-originX) +
           "\" y=\"" + std::to_string(-originY) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

RenderWorld::RenderWorld(bool windowed, const std::filesystem::path& assets, int width, int height,
                         bool ownRasteriser)
    : m_world(std::make_unique<engine::World>()) {
    engine::RenderSettings settings;
    settings.headless = !windowed;
    settings.assetRoot = assets;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    settings.forceSoftware = true;
    settings.highDpi = false;
    settings.ownRasteriser = ownRasteriser;
    m_render = &m_world->AddService<engine::RenderService>(settings);
}

engine::Camera& RenderWorld::AddCamera(float x, float y, float size, const std::string& name) {
    engine::GameObject& go = m_world->CreateGameObject(name);
    go.transform().SetPosition({x, y, -10});
    engine::Camera& camera = go.AddComponent<engine::Camera>();
    camera.orthographicSize = size;
    camera.backgroundColor = engine::Color::Black();
    return camera;
}

Rgba Image::At(int x, int y) const {
    // Outside the picture, and anywhere in an empty one, the answer is all zeros, which looks the
    // same as a transparent black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const unsigned char* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Image RenderWorld::Snapshot() {
    Image image;
    m_render->DrawScene();
    SDL_Surface* shot = engine::ScreenCapture::ReadPixels(m_render->sdlRenderer());
    if (!shot) return image;
    image.width = shot->w;
    image.height = shot->h;
    image.pixels.resize(static_cast<size_t>(shot->w) * static_cast<size_t>(shot->h) * 4);
    for (int y = 0; y < shot->h; ++y) {
        // Copied row by row because a surface's rows may be padded: `pitch` is the step in bytes
        // and can exceed w x 4.
        std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(shot->w) * 4],
                    static_cast<const Uint8*>(shot->pixels) + y * shot->pitch,
                    static_cast<size_t>(shot->w) * 4);
    }
    SDL_FreeSurface(shot);
    return image;
}

}  // namespace rendertest

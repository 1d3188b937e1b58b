#pragma once
// The software renderer's frame drawn by the engine's own rasteriser.
//
// SDL's software renderer blends one pixel at a time on one thread, and
// draws rotated pictures through a general triangle filler; the world's
// hundreds of pictures spend most of a frame there. So with that renderer
// the world is drawn into a frame-sized streaming texture by a SoftCanvas
// (several threads, opaque stretches copied whole), and the texture is put
// on the output with one unblended copy; whatever is drawn through SDL
// afterwards (the UI) goes on top as before.
#include <SDL.h>

#include "engine/render/soft/SoftCanvas.h"

namespace engine::soft {

class SoftFrame {
public:
    // `windowFormat`: the window's pixel format, so the final copy needs no
    // conversion when it is a 32-bit RGB layout.
    SoftFrame(SDL_Renderer* renderer, Uint32 windowFormat, int threads);
    ~SoftFrame();
    SoftFrame(const SoftFrame&) = delete;
    SoftFrame& operator=(const SoftFrame&) = delete;

    // Starts a frame of width x height pixels. False when the frame texture
    // cannot be made or locked (logged once): draw through SDL instead.
    bool Begin(int width, int height);
    SoftCanvas& canvas() { return m_canvas; }
    // Draws what the canvas recorded and copies the frame to the output.
    void Finish();
    bool drawing() const { return m_locked; }

private:
    SDL_Renderer* m_renderer;
    Uint32 m_format;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0, m_height = 0;
    bool m_locked = false;
    bool m_failed = false;
    SoftCanvas m_canvas;
};

}  // namespace engine::soft

/*
 * Lends the memory of a streaming texture to the canvas for one frame at a time. Begin locks the
 * texture and points the canvas at its pixels; Finish draws the recorded ops, unlocks and copies
 * the result to the renderer. The texture is kept while the frame size stays the same. After a
 * failure to make or lock it, each later Begin returns false at once.
 */
#include "engine/render/soft/SoftFrame.h"

#include "engine/core/Log.h"

namespace engine::soft {

namespace {

// The rasteriser writes 0xFFRRGGBB; both of these read it as it is.
Uint32 FrameFormat(Uint32 windowFormat) {
    return windowFormat == SDL_PIXELFORMAT_ARGB8888 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
}

}  // namespace

SoftFrame::SoftFrame(SDL_Renderer* renderer, Uint32 windowFormat, int threads)
    : m_renderer(renderer), m_format(FrameFormat(windowFormat)), m_canvas(threads) {}

SoftFrame::~SoftFrame() {
    if (m_texture) SDL_DestroyTexture(m_texture);
}

bool SoftFrame::Begin(int width, int height) {
    if (m_failed || width <= 0 || height <= 0) return false;
    if (!m_texture || width != m_width || height != m_height) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, m_format, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!m_texture) {
            Log::Errorf("Could not make the {}x{} frame for the rasteriser ({}); drawing through SDL", width,
                        height, SDL_GetError());
            m_failed = true;
            return false;
        }
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        m_width = width;
        m_height = height;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) != 0 || pitch % 4 != 0) {
        Log::Errorf("Could not lock the rasteriser's frame ({}); drawing through SDL", SDL_GetError());
        m_failed = true;
        return false;
    }
    m_locked = true;
    // SDL gives the pitch in bytes, the canvas counts in pixels: 7680 bytes are 1920 pixels.
    m_canvas.Begin({static_cast<std::uint32_t*>(pixels), pitch / 4, width, height});
    return true;
}

void SoftFrame::Finish() {
    if (!m_locked) return;
    // Must run before the unlock, as the pixel pointer is valid only while the texture is locked.
    m_canvas.Flush();
    SDL_UnlockTexture(m_texture);
    m_locked = false;
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
}

}  // namespace engine::soft

/*
 * Converts pictures between SDL surfaces with straight alpha and the premultiplied pixels the
 * rasteriser reads. FromSurface premultiplies and hands the pixels to the constructor, which fits
 * them to the size and calls BuildRuns. Nothing changes the pixels after that, so the runs keep
 * matching them. ToSurface goes the other way by dividing the alpha out again.
 */
#include "engine/render/soft/SoftImage.h"

#include <SDL.h>

#include <algorithm>

namespace engine::soft {

SoftImage::SoftImage(int width, int height, std::vector<std::uint32_t> premultiplied)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_pixels(std::move(premultiplied)) {
    // Missing pixels become transparent and surplus ones are cut, so row() stays within the vector
    // for each valid y.
    m_pixels.resize(static_cast<size_t>(m_width) * m_height, 0u);
    BuildRuns();
}

std::shared_ptr<const SoftImage> SoftImage::FromSurface(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return nullptr;
    // Runs store x and length in 16 bits.
    if (surface->w > 0xFFFF) return nullptr;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return nullptr;
    }
    std::vector<std::uint32_t> pixels(static_cast<size_t>(argb->w) * argb->h);
    const bool locked = SDL_LockSurface(argb) == 0;
    if (locked) {
        for (int y = 0; y < argb->h; ++y) {
            // Rows are found through the pitch, which is in bytes and may be larger than four
            // times the width.
            const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                    static_cast<ptrdiff_t>(y) * argb->pitch);
            std::uint32_t* out = pixels.data() + static_cast<size_t>(y) * argb->w;
            for (int x = 0; x < argb->w; ++x) {
                const std::uint32_t p = in[x], a = p >> 24;
                if (a == 255) {
                    out[x] = p;
                } else if (a == 0) {
                    out[x] = 0;
                } else {
                    const std::uint32_t r = ((p >> 16) & 0xFF) * a, g = ((p >> 8) & 0xFF) * a, b = (p & 0xFF) * a;
                    // Adding 127 rounds to nearest: channel 201 at alpha 128 is 25728, and (25728
                    // + 127) / 255 gives 101.
                    out[x] = (a << 24) | (((r + 127) / 255) << 16) | (((g + 127) / 255) << 8) | ((b + 127) / 255);
                }
            }
        }
        SDL_UnlockSurface(argb);
    }
    // Read before the free below, which may destroy argb. The lock result is tested only after it,
    // so a converted copy is released on failure too.
    const int w = argb->w, h = argb->h;
    if (argb != surface) SDL_FreeSurface(argb);
    if (!locked) return nullptr;
    return std::make_shared<const SoftImage>(w, h, std::move(pixels));
}

SDL_Surface* SoftImage::ToSurface() const {
    if (m_width <= 0 || m_height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < m_height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     static_cast<ptrdiff_t>(y) * s->pitch);
        const std::uint32_t* in = row(y);
        for (int x = 0; x < m_width; ++x) {
            const std::uint32_t p = in[x], a = p >> 24;
            // Alpha 0 must be caught here, as the code below divides by it.
            if (a == 255 || a == 0) {
                out[x] = a ? p : 0;
                continue;
            }
            // Channel 101 at alpha 128 returns to 201. At alpha 2, a 200 was stored as 2 and comes
            // back as 255. The cap keeps a channel larger than its alpha from spilling into the
            // next one.
            auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            out[x] = (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) |
                     straight(p & 0xFF);
        }
    }
    return s;
}

// Scans each row once, skipping transparent pixels. Alphas 0, 255, 255, 128, 0 give an opaque run
// at x 1 of length 2 and a translucent one at x 3 of length 1.
void SoftImage::BuildRuns() {
    m_rowRuns.assign(static_cast<size_t>(m_height) + 1, 0u);
    m_runs.clear();
    m_opaque = m_width > 0 && m_height > 0;
    for (int y = 0; y < m_height; ++y) {
        // A row without runs gets the same start as the row after it, so its begin and end are
        // equal.
        m_rowRuns[static_cast<size_t>(y)] = static_cast<std::uint32_t>(m_runs.size());
        const std::uint32_t* p = row(y);
        int x = 0;
        while (x < m_width) {
            const std::uint32_t a = p[x] >> 24;
            if (a == 0) {
                m_opaque = false;
                ++x;
                continue;
            }
            const bool solid = a == 255;
            if (!solid) m_opaque = false;
            const int start = x;
            while (x < m_width && (p[x] >> 24) != 0 && ((p[x] >> 24) == 255) == solid) ++x;
            m_runs.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x - start), solid});
        }
    }
    // The closing entry gives the last row its end.
    m_rowRuns[static_cast<size_t>(m_height)] = static_cast<std::uint32_t>(m_runs.size());
}

size_t SoftImage::bytes() const {
    return m_pixels.size() * sizeof(std::uint32_t) + m_runs.size() * sizeof(Run) +
           m_rowRuns.size() * sizeof(std::uint32_t);
}

}  // namespace engine::soft

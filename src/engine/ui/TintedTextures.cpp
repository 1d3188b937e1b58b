/*
 * Bakes a tint into a texture once the same key is asked for in two successive paints. Get notes
 * each request and answers from the baked map, or makes the texture if the previous paint asked
 * too. EndPaint closes the paint: it moves the requests on and drops old textures, so without it
 * no tint would ever be baked.
 */
#include "engine/ui/TintedTextures.h"

#include <SDL.h>

namespace engine::ui {

SDL_Texture* TintedTextures::Get(SDL_Renderer& renderer, const Key& key,
                                 const std::function<SDL_Surface*()>& makeSource, bool ownsSource) {
    // Noted before any return, so that a request refused now counts as the first of two in the
    // next paint.
    m_askedNow.insert(key);
    if (auto it = m_baked.find(key); it != m_baked.end()) {
        it->second.lastUsed = m_paint;
        return it->second.texture;
    }
    if (!m_askedLast.count(key)) return nullptr;  // not steady yet

    // A failure from here on stores nothing, so the next request may try again.
    SDL_Surface* source = makeSource();
    if (!source) return nullptr;
    SDL_Surface* tinted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (ownsSource) SDL_FreeSurface(source);
    if (!tinted) return nullptr;
    // Red is the top byte: 0xFF8040C0 gives 255, 128, 64 and alpha 192.
    const std::uint32_t r = key.rgba >> 24, g = (key.rgba >> 16) & 255, b = (key.rgba >> 8) & 255,
                        a = key.rgba & 255;
    if (SDL_LockSurface(tinted) == 0) {
        for (int y = 0; y < tinted->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(tinted->pixels) +
                                                         y * tinted->pitch);
            for (int x = 0; x < tinted->w; ++x) {
                const std::uint32_t p = row[x];
                // (c * t + 127) / 255, as the modulated copy rounds.
                const std::uint32_t pa = ((p >> 24) * a + 127) / 255;
                const std::uint32_t pr = (((p >> 16) & 255) * r + 127) / 255;
                const std::uint32_t pg = (((p >> 8) & 255) * g + 127) / 255;
                const std::uint32_t pb = ((p & 255) * b + 127) / 255;
                row[x] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
            }
        }
        SDL_UnlockSurface(tinted);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(&renderer, tinted);
    SDL_FreeSurface(tinted);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    m_baked.emplace(key, Baked{texture, m_paint});
    return texture;
}

void TintedTextures::EndPaint(long keepPaints) {
    ++m_paint;
    m_askedLast.swap(m_askedNow);
    m_askedNow.clear();
    for (auto it = m_baked.begin(); it != m_baked.end();) {
        // With keepPaints 2, a texture last used in paint 5 survives at 7 and is destroyed at 8.
        if (it->second.lastUsed + keepPaints < m_paint) {
            SDL_DestroyTexture(it->second.texture);
            it = m_baked.erase(it);
        } else {
            ++it;
        }
    }
}

void TintedTextures::Forget() {
    // SDL frees a renderer's textures along with it, so destroying them here would be a second
    // free.
    m_baked.clear();
    m_askedLast.clear();
    m_askedNow.clear();
}

}  // namespace engine::ui

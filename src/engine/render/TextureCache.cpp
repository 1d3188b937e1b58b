#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteLoader.h"

namespace engine {
namespace {

std::uint64_t KeyOf(TextureId id, int w, int h, bool silhouette) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 33) |
           (static_cast<std::uint64_t>(silhouette ? 1 : 0) << 32) |
           (static_cast<std::uint64_t>(w & 0xFFFF) << 16) | static_cast<std::uint64_t>(h & 0xFFFF);
}

// White picture with the same alpha: added on top of the picture, colour
// modulated, it pushes the picture towards the flash colour.
void MakeSilhouette(SDL_Surface* s) {
    if (SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFFu;  // ARGB8888: keep A, RGB to white
    }
    SDL_UnlockSurface(s);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, SpriteLoader& sprites)
    : m_renderer(renderer), m_sprites(sprites) {
    SDL_RendererInfo info;
    if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0) {
        // 0 means no limit (the software renderer).
        if (info.max_texture_width > 0) m_maxSize = std::min(m_maxSize, info.max_texture_width);
        if (info.max_texture_height > 0) m_maxSize = std::min(m_maxSize, info.max_texture_height);
    }
}

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    for (auto& [key, entry] : m_entries) SDL_DestroyTexture(entry.texture);
    m_entries.clear();
    for (auto& [id, surface] : m_pngSources) SDL_FreeSurface(surface);
    m_pngSources.clear();
}

std::pair<int, int> TextureCache::RasterSize(const ArtImage& art, float scale) const {
    float w = art.width * scale, h = art.height * scale;
    const float longest = std::max(w, h);
    if (longest > static_cast<float>(m_maxSize)) {
        const float shrink = static_cast<float>(m_maxSize) / longest;
        w *= shrink;
        h *= shrink;
    }
    return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

SDL_Surface* TextureCache::LoadPng(const ArtImage& art) {
    if (auto it = m_pngSources.find(art.id); it != m_pngSources.end()) return it->second;
    SDL_Surface* loaded = IMG_Load(art.file.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (converted) m_pngSources[art.id] = converted;
    return converted;
}

SDL_Surface* TextureCache::Rasterise(const ArtImage& art, int width, int height) {
    if (art.format == ArtFormat::Svg) {
        SDL_RWops* rw = SDL_RWFromFile(art.file.string().c_str(), "rb");
        if (!rw) return nullptr;
        SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        if (!raw) return nullptr;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        return converted;
    }
    SDL_Surface* source = LoadPng(art);
    if (!source) return nullptr;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sized) return nullptr;
    const int rc = (source->w == width && source->h == height)
                       ? SDL_BlitSurface(source, nullptr, sized, nullptr)
                       : SDL_SoftStretchLinear(source, nullptr, sized, nullptr);
    if (rc != 0) {
        SDL_FreeSurface(sized);
        return nullptr;
    }
    return sized;
}

const TextureCache::Entry* TextureCache::Get(TextureId id, int width, int height, bool silhouette) {
    if (!m_renderer || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return nullptr;
    const std::uint64_t key = KeyOf(id, width, height, silhouette);
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        it->second.lastUsedFrame = m_frame;
        return &it->second;
    }
    if (m_failed.count(id)) return nullptr;
    const ArtImage* art = m_sprites.Get(id);
    if (!art) return nullptr;

    SDL_Surface* surface = Rasterise(*art, width, height);
    if (!surface) {
        Log::Errorf("Sprite art '{}' could not be rasterised: {}", art->path, SDL_GetError());
        m_failed[id] = true;
        return nullptr;
    }
    if (silhouette) MakeSilhouette(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    Entry entry;
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Errorf("Sprite art '{}' could not be made into a texture: {}", art->path, SDL_GetError());
        m_failed[id] = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, silhouette ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry.texture = texture;
    entry.lastUsedFrame = m_frame;
    ++m_rasterised;
    return &m_entries.emplace(key, entry).first->second;
}

void TextureCache::Trim(long currentFrame, long keepFrames) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.lastUsedFrame + keepFrames < currentFrame) {
            SDL_DestroyTexture(it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

std::uint64_t TextureCache::bytes() const {
    std::uint64_t total = 0;
    for (const auto& [key, entry] : m_entries)
        total += static_cast<std::uint64_t>(entry.width) * static_cast<std::uint64_t>(entry.height) * 4;
    return total;
}

}  // namespace engine

#pragma once
// Pixels of sprite art for one SDL renderer, made on demand and kept by
// (art, pixel size).
//
// Art is rasterised at the size it will be drawn at (the art's pixel size x
// the camera's output pixels per art pixel), because the software renderer
// draws unscaled copies several times faster than scaled ones. SVG goes
// through SDL_image's rasteriser at that size; PNG is decoded once and
// resampled. Each picture also has a white silhouette (same alpha) on demand,
// which the flash effect adds on top of the picture.
//
// Textures not drawn for a while are dropped (Trim), so resizing the window
// or changing zoom does not pile up old sizes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/soft/SoftImage.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SpriteLoader;
struct ArtImage;

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, SpriteLoader& sprites);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Entry {
        // Made on first use by TextureOf when the pictures are kept for the
        // rasteriser; otherwise made with the entry.
        mutable SDL_Texture* texture = nullptr;
        bool silhouette = false;
        int width = 0, height = 0;
        long lastUsedFrame = 0;
        // Every pixel fully opaque: may be copied without blending.
        bool opaque = false;
        // The smallest rectangle (texture pixels) outside which every pixel
        // is fully transparent: blending draws nothing there, so an unscaled
        // copy may leave it out. Empty when the whole picture is transparent.
        int contentX = 0, contentY = 0, contentW = 0, contentH = 0;
        // The same pixels for the engine's own rasteriser (only when asked
        // for with KeepSoftImages).
        std::shared_ptr<const soft::SoftImage> soft;
    };

    // The art rasterised to width x height pixels; nullptr when it cannot
    // be loaded (logged once per art).
    const Entry* Get(TextureId id, int width, int height, bool silhouette = false);
    // Whether the picture at this size is ready (or known to be unloadable).
    bool Has(TextureId id, int width, int height) const;

    // Makes textures for many pictures at once, rasterising SVG on several
    // threads (the textures themselves are made on the calling thread, as SDL
    // requires). For start-up, where one large background would otherwise
    // hold up everything behind it. Returns how many of them are ready.
    struct Request {
        TextureId id = kNoTexture;
        int width = 0, height = 0;
    };
    int Prepare(const std::vector<Request>& requests);

    // The pixel size art is rasterised at for `scale` output pixels per art
    // pixel: rounded, at least 1, the longest side within maxTextureSize().
    std::pair<int, int> RasterSize(const ArtImage& art, float scale) const;
    int maxTextureSize() const { return m_maxSize; }

    // The entry's SDL texture, made now if it has none yet; nullptr when it
    // cannot be made. What every SDL drawing call should use.
    SDL_Texture* TextureOf(const Entry& entry);

    // From now on every picture made keeps its pixels for the software
    // rasteriser (Entry::soft) instead of an SDL texture, which is made only
    // if SDL is asked to draw it. Pictures made before are dropped.
    void KeepSoftImages();
    bool keepsSoftImages() const { return m_keepSoft; }

    // Drops textures not used in the last `keepFrames` frames.
    void Trim(long currentFrame, long keepFrames);
    void Clear();
    void SetFrame(long frame) { m_frame = frame; }

    size_t textureCount() const { return m_entries.size(); }
    size_t rasterisedCount() const { return m_rasterised; }
    std::uint64_t bytes() const;

private:
    SDL_Surface* Rasterise(const ArtImage& art, int width, int height);
    // Turns a rasterised surface into the cache entry for `key` (frees it).
    // `knownOpaque` saves scanning a surface whose opacity is already known,
    // `madeSoft` making the rasteriser's copy again.
    const Entry* Store(std::uint64_t key, const ArtImage& art, SDL_Surface* surface, bool silhouette,
                       std::optional<bool> knownOpaque = std::nullopt,
                       std::shared_ptr<const soft::SoftImage> madeSoft = nullptr);
    SDL_Surface* LoadPng(const ArtImage& art);

    SDL_Renderer* m_renderer;
    SpriteLoader& m_sprites;
    int m_maxSize = 4096;
    long m_frame = 0;
    bool m_keepSoft = false;
    size_t m_rasterised = 0;
    std::unordered_map<std::uint64_t, Entry> m_entries;
    // Decoded PNGs at their own size, kept to resample from.
    std::unordered_map<TextureId, SDL_Surface*> m_pngSources;
    std::unordered_map<TextureId, bool> m_failed;
};

}  // namespace engine

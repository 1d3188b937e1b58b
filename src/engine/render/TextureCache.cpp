/*
 * Turns sprite art into pixel pictures cached by art, size and silhouette flag, and hands out
 * pointers to the cached entries. Get makes a missing picture on the spot: Rasterise yields a
 * surface, and Store consumes it and adds the entry. Prepare fills the same cache in bulk, with
 * SVG rasterised on worker threads while the maps, the log and the textures stay on the calling
 * thread. Art that fails is remembered in m_failed and not tried again. SetFrame should run before
 * a frame's lookups, because Trim judges age by the frame number stamped on each entry.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/SpriteLoader.h"

namespace engine {
namespace {

// Packs the height into bits 0-15, the width into 16-31, the silhouette flag into bit 32 and the
// id above that. Id 1 at 256 x 128 without silhouette gives 0x201000080. The masks would fold
// larger sizes onto smaller ones, so callers reject sides above 0xFFFF first.
std::uint64_t KeyOf(TextureId id, int w, int h, bool silhouette) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 33) |
           (static_cast<std::uint64_t>(silhouette ? 1 : 0) << 32) |
           (static_cast<std::uint64_t>(w & 0xFFFF) << 16) | static_cast<std::uint64_t>(h & 0xFFFF);
}

// White picture with the same alpha: added on top of the picture, colour
// modulated, it pushes the picture towards the flash colour.
void MakeSilhouette(SDL_Surface* s) {
    // The pixel helpers read rows as 32-bit values with alpha in the top byte, so each surface
    // must already be ARGB8888. Rows are found through pitch, which may be wider than the visible
    // pixels.
    if (SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFFu;  // ARGB8888: keep A, RGB to white
    }
    SDL_UnlockSurface(s);
}

bool FullyOpaque(SDL_Surface* s) {
    // A surface that cannot be read counts as not opaque, which costs a blend but never loses
    // transparency.
    if (SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) != 0xFFu) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// The bounding box of the pixels with any opacity; empty when none has.
SDL_Rect ContentRect(SDL_Surface* s) {
    // Without access to the pixels the whole picture counts as content, so nothing visible is left
    // out of a draw.
    if (SDL_LockSurface(s) != 0) return {0, 0, s->w, s->h};
    // The box starts inside out, so the first row with content sets all four sides. In an 8 x 4
    // picture with opacity in columns 2-5 of rows 1-2, the result is {2, 1, 4, 2}.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 y * s->pitch);
        int first = 0;
        while (first < s->w && (row[first] >> 24) == 0) ++first;
        if (first == s->w) continue;
        // This scan needs no lower bound: the forward scan found a visible pixel in the row, and
        // the backward one stops there at the latest.
        int last = s->w - 1;
        while ((row[last] >> 24) == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        if (y0 == s->h) y0 = y;
        y1 = y;
    }
    SDL_UnlockSurface(s);
    // x1 is still -1 when no row had a visible pixel.
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// SVG rasterisation touches nothing shared, so it may run on any thread.
SDL_Surface* RasteriseSvgFrom(SDL_RWops* rw, int width, int height) {
    // Takes over the stream and closes it on success and on failure. The caller owns the returned
    // surface.
    if (!rw) return nullptr;
    // SDL's error text is per thread and kept until replaced: cleared here,
    // a failure never reports an older, unrelated error.
    SDL_ClearError();
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    // Brings the rasteriser's output into the one layout the pixel helpers and the strip assembly
    // expect.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return converted;
}

SDL_Surface* RasteriseSvg(const std::filesystem::path& file, int width, int height) {
    return RasteriseSvgFrom(SDL_RWFromFile(file.string().c_str(), "rb"), width, height);
}

// The stream reads straight from the string's memory without copying it, so the text must stay
// unchanged until this returns.
SDL_Surface* RasteriseSvgText(const std::string& text, int width, int height) {
    return RasteriseSvgFrom(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), width, height);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, SpriteLoader& sprites)
    : m_renderer(renderer), m_sprites(sprites) {
    SDL_RendererInfo info;
    if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0) {
        // 0 means no limit (the software renderer).
        if (info.max_texture_width > 0) m_maxSize = std::min(m_maxSize, info.max_texture_width);
        // The limit applies to the longest side whatever its direction, so the smaller of the two
        // renderer limits wins. It can only go down from the default.
        if (info.max_texture_height > 0) m_maxSize = std::min(m_maxSize, info.max_texture_height);
    }
}

// Destroying a texture needs its renderer, so the cache must go before the SDL renderer does.
TextureCache::~TextureCache() {
    Clear();
}

// Invalidates every Entry pointer handed out before. m_failed is kept, so art that could not be
// loaded is still not retried afterwards.
void TextureCache::Clear() {
    for (auto& [key, entry] : m_entries)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    m_entries.clear();
    for (auto& [id, surface] : m_pngSources) SDL_FreeSurface(surface);
    m_pngSources.clear();
}

// Works on a const entry because the texture member is mutable. An entry without soft pixels was
// given its texture in Store, so there is nothing to make here.
SDL_Texture* TextureCache::TextureOf(const Entry& entry) {
    if (entry.texture || !entry.soft || !m_renderer) return entry.texture;
    SDL_Surface* straight = entry.soft->ToSurface();
    if (!straight) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, straight);
    SDL_FreeSurface(straight);
    // The entry keeps its null texture, so the next call tries again.
    if (!texture) {
        Log::Errorf("A picture could not be made into a texture: {}", SDL_GetError());
        return nullptr;
    }
    // Must match the modes Store sets, so that a picture draws the same whichever way its texture
    // was made.
    SDL_SetTextureBlendMode(texture, entry.silhouette ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry.texture = texture;
    return texture;
}

void TextureCache::KeepSoftImages() {
    if (m_keepSoft) return;
    // Earlier entries hold a texture but no soft pixels, so they are dropped and made again on
    // demand. A second call returns above and keeps the cache.
    Clear();
    m_keepSoft = true;
}

// Both sides shrink by one factor, which keeps the proportions. Art of 3000 x 1000 at scale 2
// wants 6000 x 2000; with a limit of 4096 it becomes 4096 x 1365.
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

// The returned surface stays owned by m_pngSources and must not be freed by the caller. It is kept
// at the file's own size, so each new size is resampled from the original and not from an earlier
// result.
SDL_Surface* TextureCache::LoadPng(const ArtImage& art) {
    if (auto it = m_pngSources.find(art.id); it != m_pngSources.end()) return it->second;
    SDL_Surface* loaded = IMG_Load(art.file.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (converted) m_pngSources[art.id] = converted;
    return converted;
}

// The result is a new surface the caller must free or pass to Store, also for PNG, where the
// shared source is left as it is.
SDL_Surface* TextureCache::Rasterise(const ArtImage& art, int width, int height) {
    if (art.format == ArtFormat::Svg) return RasteriseSvg(art.file, width, height);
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

const TextureCache::Entry* TextureCache::Store(std::uint64_t key, const ArtImage& art, SDL_Surface* surface,
                                               bool silhouette, std::optional<bool> knownOpaque,
                                               std::shared_ptr<const soft::SoftImage> madeSoft) {
    if (!surface) {
        // Batches rasterise on worker threads, whose SDL error text this
        // thread cannot see: the message names what is known for sure.
        Log::Errorf("Sprite art '{}' ({}) could not be rasterised at the size asked for", art.path,
                    art.file.string());
        // The mark is per art, not per size: later requests for any size not yet cached return
        // nullptr without another attempt or message.
        m_failed[art.id] = true;
        return nullptr;
    }
    if (silhouette) MakeSilhouette(surface);
    // A silhouette is added on top of the picture and not copied, so it is never marked opaque.
    // Otherwise a known answer from a worker saves the scan.
    const bool opaque = !silhouette && (knownOpaque ? *knownOpaque : FullyOpaque(surface));
    // An opaque picture fills its whole rectangle, so the search for its edges is skipped.
    const SDL_Rect content = opaque ? SDL_Rect{0, 0, surface->w, surface->h} : ContentRect(surface);
    Entry entry;
    // Drawn by the rasteriser, the picture needs no SDL texture unless SDL
    // itself is asked to draw it (TextureOf).
    SDL_Texture* texture = nullptr;
    if (m_keepSoft)
        entry.soft = madeSoft ? std::move(madeSoft) : soft::SoftImage::FromSurface(surface);
    else
        texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    entry.silhouette = silhouette;
    entry.width = surface->w;
    entry.height = surface->h;
    entry.contentX = content.x;
    entry.contentY = content.y;
    entry.contentW = content.w;
    entry.contentH = content.h;
    // Both the texture and the soft image are made from this surface, so it can go only after them
    // and after its size has been read.
    SDL_FreeSurface(surface);
    if (!texture && !entry.soft) {
        Log::Errorf("Sprite art '{}' could not be made into a texture: {}", art.path, SDL_GetError());
        m_failed[art.id] = true;
        return nullptr;
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, silhouette ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    entry.texture = texture;
    entry.opaque = opaque;
    // Stamped as used now, or the next Trim could drop a picture made for this very frame.
    entry.lastUsedFrame = m_frame;
    ++m_rasterised;
    // Callers make sure the key is absent: replacing an entry would lose its texture pointer
    // without destroying the texture. The returned address survives later insertions, but not Trim
    // or Clear.
    return &m_entries.insert_or_assign(key, entry).first->second;
}

// True means there is nothing left to make, not that Get will return a picture. Silhouettes are
// not looked at.
bool TextureCache::Has(TextureId id, int width, int height) const {
    if (m_failed.count(id)) return true;
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return true;  // never made
    return m_entries.count(KeyOf(id, width, height, false)) > 0;
}

const TextureCache::Entry* TextureCache::Get(TextureId id, int width, int height, bool silhouette) {
    if (!m_renderer || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return nullptr;
    const std::uint64_t key = KeyOf(id, width, height, silhouette);
    // The cache is asked before m_failed, so sizes made earlier stay usable after another size of
    // the same art has failed.
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        it->second.lastUsedFrame = m_frame;
        return &it->second;
    }
    if (m_failed.count(id)) return nullptr;
    const ArtImage* art = m_sprites.Get(id);
    if (!art) return nullptr;
    return Store(key, *art, Rasterise(*art, width, height), silhouette);
}

// Runs in three stages: collect the missing pictures, rasterise them in parallel, then store them
// on the calling thread. Silhouettes are not prepared.
int TextureCache::Prepare(const std::vector<Request>& requests) {
    if (!m_renderer) return 0;
    struct Job {
        const ArtImage* art;
        int width, height;
        std::uint64_t key;
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        std::shared_ptr<const soft::SoftImage> soft = nullptr;  // the rasteriser's copy, made on the worker too
        size_t firstStrip = 0, stripCount = 0;  // large pictures are split
    };
    struct Strip {
        std::string svg;  // the picture reframed to this strip
        int x = 0, width = 0, height = 0;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    int ready = 0;
    for (const Request& r : requests) {
        if (r.width <= 0 || r.height <= 0 || r.width > 0xFFFF || r.height > 0xFFFF) continue;
        const std::uint64_t key = KeyOf(r.id, r.width, r.height, false);
        const ArtImage* art = m_sprites.Get(r.id);
        if (!art || m_failed.count(r.id)) continue;
        if (m_entries.count(key)) {
            ++ready;
            continue;
        }
        // Two jobs with one key would both reach Store, and the second would replace the first
        // one's entry. The repeated request does not add to the count.
        if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == key; })) continue;
        if (art->format != ArtFormat::Svg) {
            if (Get(r.id, r.width, r.height)) ++ready;  // PNG sources are cached here: main thread only
            continue;
        }
        jobs.push_back({art, r.width, r.height, key});
    }

    // One large picture (a background two screens wide) would otherwise hold
    // up the whole batch on one thread: cut it into vertical strips, each
    // rasterised on its own and put together afterwards.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    constexpr long kStripPixels = 256 * 1024;
    std::vector<Strip> strips;
    for (Job& job : jobs) {
        const long pixels = static_cast<long>(job.width) * job.height;
        // Strips are limited by threads, by area and by a width of at least 64 pixels each. With 8
        // threads, 2560 x 1440 allows 14 by area and 40 by width, so it gets 8; 640 x 480 allows 1
        // and stays whole.
        const int count = static_cast<int>(std::min<long>(
            {static_cast<long>(threads), pixels / kStripPixels, static_cast<long>(job.width / 64)}));
        if (count < 2) continue;
        std::string text;
        if (std::ifstream in{job.art->file, std::ios::binary})
            text.assign(std::istreambuf_iterator<char>(in), {});
        const Rect vb = job.art->viewBox;
        std::vector<Strip> mine;
        for (int i = 0; i < count; ++i) {
            // Both edges come from the same formula, so neighbours meet without gap or overlap. A
            // width of 1000 in 3 strips is cut at 0, 333, 666 and 1000.
            const int x0 = job.width * i / count, x1 = job.width * (i + 1) / count;
            // The strip's pixel range translated into the SVG's own units, over the full height.
            const Rect window{vb.x + vb.width * static_cast<float>(x0) / static_cast<float>(job.width), vb.y,
                              vb.width * static_cast<float>(x1 - x0) / static_cast<float>(job.width),
                              vb.height};
            std::optional<std::string> svg = ReframeSvg(text, window, x1 - x0, job.height);
            if (!svg) break;
            mine.push_back({std::move(*svg), x0, x1 - x0, job.height});
        }
        // A picture is split completely or not at all. stripCount stays 0 here, which is what
        // later marks the job as unsplit.
        if (static_cast<int>(mine.size()) != count) continue;  // rasterised whole instead
        job.firstStrip = strips.size();
        job.stripCount = mine.size();
        for (Strip& s : mine) strips.push_back(std::move(s));
    }

    // Work items: every strip, then every unsplit job, largest first.
    struct Work {
        long pixels;
        size_t jobIndex;
        Strip* strip;  // nullptr: the whole picture
    };
    std::vector<Work> work;
    for (size_t j = 0; j < jobs.size(); ++j) {
        const Job& job = jobs[j];
        if (job.stripCount == 0) {
            work.push_back({static_cast<long>(job.width) * job.height, j, nullptr});
        } else {
            // Pointers into strips are taken only now that the vector has stopped growing; an
            // earlier push_back could have moved its elements.
            for (size_t i = job.firstStrip; i < job.firstStrip + job.stripCount; ++i)
                work.push_back({static_cast<long>(strips[i].width) * strips[i].height, j, &strips[i]});
        }
    }
    // Starting with the big items keeps one of them from being left to run alone at the end while
    // the other threads have nothing to do.
    std::sort(work.begin(), work.end(), [](const Work& a, const Work& b) { return a.pixels > b.pixels; });

    // Surfaces share pixel-format records that SDL frees when the last user
    // goes; holding the two formats rasterising uses keeps those records alive
    // for the whole batch, so worker threads never create or free them.
    SDL_PixelFormat* keepArgb = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    SDL_PixelFormat* keepRgba = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    // The last strip of a picture to finish puts the picture together, on
    // its worker thread; the calling thread only makes textures.
    std::vector<std::atomic<int>> stripsLeft(jobs.size());
    // Unsplit jobs get 0 here, and their counter is never touched.
    for (size_t j = 0; j < jobs.size(); ++j) stripsLeft[j].store(static_cast<int>(jobs[j].stripCount));
    // Runs once per split job, after all its strips are done, so it may use the job and its strips
    // without a lock. It frees every strip surface, also when one of them failed.
    auto assemble = [&](Job& job) {
        job.surface = SDL_CreateRGBSurfaceWithFormat(0, job.width, job.height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (size_t i = job.firstStrip; i < job.firstStrip + job.stripCount; ++i) {
            Strip& s = strips[i];
            if (job.surface && s.surface && s.surface->w == s.width && s.surface->h == s.height) {
                // Copies the strip's pixels with their alpha as they are; blending them onto the
                // empty target would change the colours of translucent pixels.
                SDL_SetSurfaceBlendMode(s.surface, SDL_BLENDMODE_NONE);
                SDL_Rect at{s.x, 0, s.width, s.height};
                SDL_BlitSurface(s.surface, nullptr, job.surface, &at);
            } else if (job.surface) {
                SDL_FreeSurface(job.surface);  // a strip failed: the calling thread rasterises it whole
                job.surface = nullptr;
            }
            SDL_FreeSurface(s.surface);
            s.surface = nullptr;
        }
        if (job.surface) job.opaque = FullyOpaque(job.surface);
        if (job.surface && m_keepSoft) job.soft = soft::SoftImage::FromSurface(job.surface);
    };
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // Each increment hands out one index exactly once, so threads share the list without a
        // lock and stop once the index passes its end.
        for (size_t i = next++; i < work.size(); i = next++) {
            Work& w = work[i];
            if (w.strip) {
                w.strip->surface = RasteriseSvgText(w.strip->svg, w.strip->width, w.strip->height);
                // fetch_sub returns the value before the subtraction: with 4 strips the calls see
                // 4, 3, 2 and 1, and the one that sees 1 assembles. The acquire-release order
                // makes the surfaces written by the other threads visible to it.
                if (stripsLeft[w.jobIndex].fetch_sub(1, std::memory_order_acq_rel) == 1)
                    assemble(jobs[w.jobIndex]);
            } else {
                Job& job = jobs[w.jobIndex];
                job.surface = RasteriseSvg(job.art->file, job.width, job.height);
                if (job.surface) job.opaque = FullyOpaque(job.surface);
                if (job.surface && m_keepSoft) job.soft = soft::SoftImage::FromSurface(job.surface);
            }
        }
    };
    std::vector<std::thread> pool;
    // SDL keeps per-thread state (its error text) that it frees only for
    // threads it made itself: each helper thread hands its own back.
    for (size_t t = 1; t < std::min(threads, work.size()); ++t)
        pool.emplace_back([&] {
            worker();
            SDL_TLSCleanup();
        });
    // The calling thread takes work too, so a batch with a single item starts no helper at all.
    worker();
    // After the joins the results belong to this thread alone. The workers use locals of this
    // function by reference, so none may outlive it.
    for (std::thread& t : pool) t.join();
    SDL_FreeFormat(keepArgb);
    SDL_FreeFormat(keepRgba);

    for (Job& job : jobs) {
        // Left empty when a split picture is rasterised again below, so that Store scans the new
        // surface itself.
        std::optional<bool> opaque;
        if (job.surface) {
            opaque = job.opaque;
        } else if (job.stripCount > 0) {
            job.surface = RasteriseSvg(job.art->file, job.width, job.height);
        }
        // A job that still has no surface goes in as well: Store logs it and marks the art as
        // failed.
        if (Store(job.key, *job.art, job.surface, false, opaque, std::move(job.soft))) ++ready;
    }
    return ready;
}

// With keepFrames 300, an entry last used in frame 100 is kept through frame 400 and dropped at
// 401. Decoded PNG sources are not trimmed.
void TextureCache::Trim(long currentFrame, long keepFrames) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.lastUsedFrame + keepFrames < currentFrame) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Counts 4 bytes per texture pixel, so 1920 x 1080 adds 8294400. An entry holding both a texture
// and soft pixels counts for both; decoded PNG sources are left out.
std::uint64_t TextureCache::bytes() const {
    std::uint64_t total = 0;
    for (const auto& [key, entry] : m_entries) {
        if (entry.texture)
            total += static_cast<std::uint64_t>(entry.width) * static_cast<std::uint64_t>(entry.height) * 4;
        if (entry.soft) total += entry.soft->bytes();
    }
    return total;
}

}  // namespace engine

#pragma once
// Finds sprite art under the asset root and resolves sprites to what drawing
// and bounds need: picture size, pivot, texture coordinates, texture id.
//
// Only file headers are read here (see ImageHeader); the pixels are made by
// the TextureCache when a window draws them. A path that is refused, missing
// or unreadable is logged once and resolves to nothing (the sprite draws
// nothing and its bounds shrink to its position).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ArtFormat { Svg, Png };

struct ArtImage {
    TextureId id = kNoTexture;
    std::string path;  // the resource path it was found by
    std::filesystem::path file;
    ArtFormat format = ArtFormat::Svg;
    float width = 0, height = 0;  // art pixels
    Vec2 pivot{0.5f, 0.5f};       // the art's own pivot (see Sprite::pivot)
    Rect viewBox{};               // SVG user units of the whole picture
};

// A sprite ready to draw.
struct ResolvedSprite {
    TextureId texture = kNoTexture;
    Vec2 size;                             // world units
    Vec2 pivot{0.5f, 0.5f};                // fraction of the region from its bottom-left
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // region in picture fractions from top-left
    float pixelsPerUnit = 128;
};

// The largest art file accepted. The rasteriser's time and memory grow with
// the file (a 50 MB picture takes seconds and more than a gigabyte); the
// game's own art files are a few kilobytes.
constexpr std::uintmax_t kMaxArtFileBytes = 2 * 1024 * 1024;

// Empty when `file` is art the game can use; otherwise why not: too large,
// no usable size (ReadSvgHeader), or, for SVG, a link to anything outside the
// picture itself (the rasteriser follows none, so the art would be drawn
// without it). The same rules SpriteLoader::Find applies, and more.
std::string CheckArtFile(const std::filesystem::path& file);

class SpriteLoader {
public:
    explicit SpriteLoader(std::filesystem::path assetRoot);
    ~SpriteLoader();
    SpriteLoader(const SpriteLoader&) = delete;
    SpriteLoader& operator=(const SpriteLoader&) = delete;

    const std::filesystem::path& assetRoot() const { return m_root; }

    // The art behind a resource path ("Art/Pickups/coin", extension
    // optional), or nullptr.
    const ArtImage* Find(std::string_view resourcePath);
    const ArtImage* Get(TextureId id) const;
    // False (and `out` untouched) when the art cannot be found.
    bool Resolve(const Sprite& sprite, ResolvedSprite& out);

    size_t artCount() const { return m_images.size(); }

    // Reads the headers of the art files under the root on a thread of its
    // own (once; later calls do nothing), so art asked for the first time
    // (a round's first frame) costs one look at its file instead of opening
    // and reading it. A header read ahead is used only while its file keeps
    // the size and modification time it had then; anything else is read as
    // without it.
    void PrefetchHeaders();
    // True once the headers have all been read ahead.
    bool headersPrefetched() const { return m_prefetchDone; }

private:
    struct FileStamp {
        std::uintmax_t size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Prefetched {
        FileStamp stamp;
        ImageHeader header;
    };
    static std::optional<FileStamp> StampOf(const std::filesystem::path& file);
    void PrefetchAll();
    // The header read ahead for `relative` (a file path under the root),
    // when its file is unchanged since.
    std::optional<ImageHeader> PrefetchedHeader(const std::string& relative, const std::filesystem::path& file);

    std::filesystem::path m_root;
    std::vector<std::unique_ptr<ArtImage>> m_images;
    // Resource path as asked -> image (nullptr remembered for failures).
    std::unordered_map<std::string, const ArtImage*> m_byPath;

    std::mutex m_prefetchMutex;
    std::unordered_map<std::string, Prefetched> m_prefetched;  // by file path under the root
    std::atomic<bool> m_stopPrefetch{false};
    std::atomic<bool> m_prefetchDone{false};
    std::thread m_prefetcher;  // last: stops before the rest goes
};

}  // namespace engine

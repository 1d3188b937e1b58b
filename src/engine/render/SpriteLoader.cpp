/*
 * Turns resource paths into ArtImage records and sprites into sizes, pivots and texture
 * coordinates. Resolve asks Find, which answers from its path cache or else checks the path, tries
 * the candidate files and takes the header either from the prefetch table or from disk. A
 * background thread may fill that table meanwhile, and a mutex guards it. The image list and the
 * path cache have no lock, so calls to Find and Resolve must not overlap. CheckArtFile is a
 * separate, stricter test that uses neither cache.
 */
#include "engine/render/SpriteLoader.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/ImageHeader.h"

namespace engine {
namespace {

// Resource paths come from data files: they must stay inside the asset root.
bool IsSafeResourcePath(std::string_view path) {
    // A leading slash must go because joining an absolute path to the root would replace the root.
    if (path.empty() || path.front() == '/') return false;
    for (char c : path) {
        if (c == '\\' || c == ':' || c == '\0') return false;
    }
    size_t start = 0;
    // Whole segments are compared, so "a..b" passes while "Art/../x" is refused. The last segment
    // ends at the path's size, which moves `start` past it and ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string ReadPrefix(const std::filesystem::path& file, size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string data(maxBytes, '\0');
    in.read(data.data(), static_cast<std::streamsize>(maxBytes));
    // A file shorter than `maxBytes` makes the read fail part way, but gcount still tells how many
    // bytes arrived, so the result is cut to those.
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}

// Reads at most `maxBytes` of the file; an empty optional when the file is
// larger (or cannot be sized).
std::optional<std::uintmax_t> SizeWithinLimit(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        problem = "cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxArtFileBytes) {
        problem = fmt::format("is {} bytes; art files are limited to {} bytes", size, kMaxArtFileBytes);
        return std::nullopt;
    }
    return size;
}

// Links in SVG text: href / xlink:href attribute values and url(...) in
// styles. Only references into the picture itself ("#id") and inline data
// are self-contained.
std::string ExternalLink(std::string_view text) {
    auto external = [](std::string_view target) {
        // Quotes are stripped here for the url(...) case: url('#a') must be judged by its '#', not
        // by the quote.
        while (!target.empty() && (target.front() == ' ' || target.front() == '\'' || target.front() == '"'))
            target.remove_prefix(1);
        return !target.empty() && target.front() != '#' && !target.starts_with("data:");
    };
    for (size_t at = text.find("href"); at != std::string_view::npos; at = text.find("href", at + 4)) {
        size_t i = at + 4;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
        // The word may also occur in plain text; without an equals sign it is no attribute, and
        // the search moves on.
        if (i >= text.size() || text[i] != '=') continue;
        ++i;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so a value in double quotes may
        // contain single ones.
        const size_t end = text.find(text[i], i + 1);
        if (end == std::string_view::npos) continue;
        const std::string_view target = text.substr(i + 1, end - i - 1);
        if (external(target)) return std::string(target);
    }
    for (size_t at = text.find("url("); at != std::string_view::npos; at = text.find("url(", at + 4)) {
        const size_t end = text.find(')', at);
        const std::string_view target = text.substr(at + 4, end == std::string_view::npos ? 0 : end - at - 4);
        if (external(target)) return std::string(target);
    }
    return {};
}

}  // namespace

std::string CheckArtFile(const std::filesystem::path& file) {
    std::string problem;
    const auto size = SizeWithinLimit(file, problem);
    if (!size) return problem;
    // The whole file is read, not just a prefix as in Find, because a link can stand anywhere in
    // an SVG.
    const std::string text = ReadPrefix(file, static_cast<size_t>(*size));
    if (file.extension() == ".png") {
        return ReadPngHeader(text, problem) ? std::string() : problem;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "empty";
    if (!ReadSvgHeader(text, problem)) return problem;
    if (std::string link = ExternalLink(text); !link.empty())
        return "links to '" + link + "' outside the picture; art must be self-contained";
    return {};
}

SpriteLoader::SpriteLoader(std::filesystem::path assetRoot) : m_root(std::move(assetRoot)) {}
SpriteLoader::~SpriteLoader() {
    // The flag comes before the join, so the thread leaves its walk at the next file instead of
    // finishing the tree. The join itself is required: destroying a joinable std::thread ends the
    // program.
    m_stopPrefetch = true;
    if (m_prefetcher.joinable()) m_prefetcher.join();
}

std::optional<SpriteLoader::FileStamp> SpriteLoader::StampOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // Seconds are widened to 64 bits before the multiplication; 2 s and 5 ns become 2000000005.
    return FileStamp{static_cast<std::uintmax_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

void SpriteLoader::PrefetchHeaders() {
    // A thread that has finished stays joinable until it is joined, which only the destructor
    // does, so this allows one walk per loader.
    if (m_prefetcher.joinable()) return;
    m_prefetcher = std::thread([this] { PrefetchAll(); });
}

void SpriteLoader::PrefetchAll() {
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(m_root, ec), end;
    for (; !ec && it != end && !m_stopPrefetch; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        const std::string ext = file.extension().string();
        const bool svg = ext == ".svg";
        if (!svg && ext != ".png") continue;
        const std::optional<FileStamp> stamp = StampOf(file);
        // Files that are too large are passed over silently; Find logs the problem if such a file
        // is ever asked for.
        if (!stamp || stamp->size > kMaxArtFileBytes) continue;
        std::string problem;
        // The prefix lengths match those in Find, so a header read ahead equals one read on demand
        // from the same file.
        const std::optional<ImageHeader> header =
            svg ? ReadSvgHeader(ReadPrefix(file, 64 * 1024), problem) : ReadPngHeader(ReadPrefix(file, 24), problem);
        // Read again afterwards: a file written meanwhile is left to Find.
        if (!header || StampOf(file) != stamp) continue;
        // The lock covers only the insertion, not the file reads above, so Find never waits for
        // the disk work of this thread.
        std::lock_guard lock(m_prefetchMutex);
        // The key has forward slashes and keeps the extension, as in "Art/Pickups/coin.svg", which
        // is the form Find looks up.
        m_prefetched[file.lexically_relative(m_root).generic_string()] = Prefetched{*stamp, *header};
    }
    m_prefetchDone = !m_stopPrefetch;
}

std::optional<ImageHeader> SpriteLoader::PrefetchedHeader(const std::string& relative,
                                                          const std::filesystem::path& file) {
    Prefetched found;
    {
        std::lock_guard lock(m_prefetchMutex);
        auto it = m_prefetched.find(relative);
        if (it == m_prefetched.end()) return std::nullopt;
        // Copied out so that the file can be checked after the lock is released.
        found = it->second;
    }
    // A file that has since vanished has no stamp, which also counts as a difference.
    if (StampOf(file) != found.stamp) return std::nullopt;
    return found.header;
}

const ArtImage* SpriteLoader::Find(std::string_view resourcePath) {
    std::string key(resourcePath);
    // A remembered nullptr is a hit too: the failure is not logged again, and a file added later
    // is not noticed under this path. "Art/coin" and "Art/coin.svg" are separate keys and get
    // separate images.
    if (auto it = m_byPath.find(key); it != m_byPath.end()) return it->second;

    const ArtImage* found = nullptr;
    auto remember = [&](const ArtImage* image) {
        m_byPath.emplace(key, image);
        return image;
    };
    if (!IsSafeResourcePath(resourcePath)) {
        Log::Errorf("Sprite art '{}' refused: a resource path must stay inside the asset folder",
                    resourcePath);
        return remember(nullptr);
    }
    // An explicit extension picks that file; otherwise .svg, then .png.
    std::string stem(resourcePath);
    std::vector<std::pair<std::string, ArtFormat>> candidates;
    if (stem.ends_with(".svg")) {
        candidates.emplace_back(stem, ArtFormat::Svg);
    } else if (stem.ends_with(".png")) {
        candidates.emplace_back(stem, ArtFormat::Png);
    } else {
        candidates.emplace_back(stem + ".svg", ArtFormat::Svg);
        candidates.emplace_back(stem + ".png", ArtFormat::Png);
    }
    std::error_code ec;
    for (const auto& [relative, format] : candidates) {
        std::filesystem::path file = m_root / relative;
        // Read ahead from this very file, unchanged since, or read now.
        std::optional<ImageHeader> header = PrefetchedHeader(relative, file);
        if (!header) {
            // Only a missing file leads on to the next candidate. One that exists but cannot be
            // used ends the search, so a broken coin.svg is not replaced by coin.png.
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            std::string problem;
            if (!SizeWithinLimit(file, problem)) {
                Log::Errorf("Sprite art '{}' cannot be used: it {}", relative, problem);
                return remember(nullptr);
            }
            if (format == ArtFormat::Svg) {
                header = ReadSvgHeader(ReadPrefix(file, 64 * 1024), problem);
            } else {
                header = ReadPngHeader(ReadPrefix(file, 24), problem);
            }
            if (!header) {
                Log::Errorf("Sprite art '{}' cannot be used: {}", relative, problem);
                return remember(nullptr);
            }
        }
        auto image = std::make_unique<ArtImage>();
        // The id is the index the image is about to take in m_images, which Get relies on: images
        // must be appended only and never reordered. The unique_ptr keeps each address fixed while
        // the vector grows, so returned pointers last as long as the loader.
        image->id = static_cast<TextureId>(m_images.size());
        image->path = key;
        image->file = std::move(file);
        image->format = format;
        image->width = header->width;
        image->height = header->height;
        image->viewBox = header->viewBox;
        // Without an origin pivot the image keeps its default, the centre.
        if (header->originPivot) image->pivot = *header->originPivot;
        found = image.get();
        m_images.push_back(std::move(image));
        return remember(found);
    }
    Log::Errorf("Sprite art '{}' not found under {}", resourcePath, m_root.string());
    return remember(nullptr);
}

const ArtImage* SpriteLoader::Get(TextureId id) const {
    if (id < 0 || static_cast<size_t>(id) >= m_images.size()) return nullptr;
    return m_images[static_cast<size_t>(id)].get();
}

bool SpriteLoader::Resolve(const Sprite& sprite, ResolvedSprite& out) {
    if (sprite.path.empty()) return false;
    const ArtImage* art = Find(sprite.path);
    if (!art) return false;

    Rect region{0, 0, art->width, art->height};
    // Written as a negated test so that a NaN width or height also means the whole picture.
    const bool whole = !(sprite.rect.width > 0 && sprite.rect.height > 0);
    if (!whole) {
        // Clip the region to the picture; a region entirely outside shows nothing.
        const float x0 = std::clamp(sprite.rect.x, 0.0f, art->width);
        // Both edges are clamped, not the width. In art 100 wide, x 80 with width 50 gives edges
        // 80 and 100, so a region 20 wide; at 10 pixels per unit that is 2 world units, with u
        // running from 0.8 to 1.
        const float y0 = std::clamp(sprite.rect.y, 0.0f, art->height);
        const float x1 = std::clamp(sprite.rect.x + sprite.rect.width, 0.0f, art->width);
        const float y1 = std::clamp(sprite.rect.y + sprite.rect.height, 0.0f, art->height);
        if (x1 <= x0 || y1 <= y0) return false;
        region = {x0, y0, x1 - x0, y1 - y0};
    }
    float ppu = sprite.pixelsPerUnit;
    // Zero, negative and NaN values all fail this test and fall back, which keeps the divisions
    // below valid.
    if (!(ppu > 0)) ppu = 128;

    // `out` is written only from here on, after the last return of false.
    out.texture = art->id;
    out.pixelsPerUnit = ppu;
    out.size = {region.width / ppu, region.height / ppu};
    out.u0 = region.x / art->width;
    out.v0 = region.y / art->height;
    out.u1 = (region.x + region.width) / art->width;
    out.v1 = (region.y + region.height) / art->height;
    // The sprite's own pivot wins. The art's pivot is a fraction of the whole picture, so it would
    // be misplaced on a part of it; a region uses its centre instead.
    if (sprite.pivot)
        out.pivot = *sprite.pivot;
    else
        out.pivot = whole ? art->pivot : Vec2{0.5f, 0.5f};
    return true;
}

}  // namespace engine

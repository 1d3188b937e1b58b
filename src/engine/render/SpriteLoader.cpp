#include "engine/render/SpriteLoader.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/ImageHeader.h"

namespace engine {
namespace {

// Resource paths come from data files: they must stay inside the asset root.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path) {
        if (c == '\\' || c == ':' || c == '\0') return false;
    }
    size_t start = 0;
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
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}

}  // namespace

SpriteLoader::SpriteLoader(std::filesystem::path assetRoot) : m_root(std::move(assetRoot)) {}
SpriteLoader::~SpriteLoader() = default;

const ArtImage* SpriteLoader::Find(std::string_view resourcePath) {
    std::string key(resourcePath);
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
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::string problem;
        std::optional<ImageHeader> header;
        if (format == ArtFormat::Svg) {
            header = ReadSvgHeader(ReadPrefix(file, 64 * 1024), problem);
        } else {
            header = ReadPngHeader(ReadPrefix(file, 24), problem);
        }
        if (!header) {
            Log::Errorf("Sprite art '{}' cannot be used: {}", relative, problem);
            return remember(nullptr);
        }
        auto image = std::make_unique<ArtImage>();
        image->id = static_cast<TextureId>(m_images.size());
        image->path = key;
        image->file = std::move(file);
        image->format = format;
        image->width = header->width;
        image->height = header->height;
        image->viewBox = header->viewBox;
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
    const bool whole = !(sprite.rect.width > 0 && sprite.rect.height > 0);
    if (!whole) {
        // Clip the region to the picture; a region entirely outside shows nothing.
        const float x0 = std::clamp(sprite.rect.x, 0.0f, art->width);
        const float y0 = std::clamp(sprite.rect.y, 0.0f, art->height);
        const float x1 = std::clamp(sprite.rect.x + sprite.rect.width, 0.0f, art->width);
        const float y1 = std::clamp(sprite.rect.y + sprite.rect.height, 0.0f, art->height);
        if (x1 <= x0 || y1 <= y0) return false;
        region = {x0, y0, x1 - x0, y1 - y0};
    }
    float ppu = sprite.pixelsPerUnit;
    if (!(ppu > 0)) ppu = 128;

    out.texture = art->id;
    out.pixelsPerUnit = ppu;
    out.size = {region.width / ppu, region.height / ppu};
    out.u0 = region.x / art->width;
    out.v0 = region.y / art->height;
    out.u1 = (region.x + region.width) / art->width;
    out.v1 = (region.y + region.height) / art->height;
    if (sprite.pivot)
        out.pivot = *sprite.pivot;
    else
        out.pivot = whole ? art->pivot : Vec2{0.5f, 0.5f};
    return true;
}

}  // namespace engine

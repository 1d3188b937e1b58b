/*
 * Finds font files, opens them at the sizes asked for and keeps a bounded set open. Get starts the
 * font engine, resolves path and style to a file, then looks for an open face before opening
 * another. Two caches carry the state: resolved files, which are never dropped, and open faces,
 * which are evicted by last use. The face map and the recency list must always hold the same keys.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <system_error>

#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"

namespace engine::ui {

const std::vector<std::string>& FontAsset::AssetExtensions() {
    static const std::vector<std::string> kExtensions = {".ttf", ".otf"};
    return kExtensions;
}

FontLibrary::FontLibrary(std::filesystem::path assetRoot, size_t maxOpenFaces)
    : m_root(std::move(assetRoot)), m_maxFaces(std::max<size_t>(4, maxOpenFaces)) {}

bool FontLibrary::Start() {
    // A failed start is remembered too, so the error is logged once and later calls return false.
    if (m_tried) return m_ready;
    m_tried = true;
    if (TTF_Init() != 0) {
        Log::Errorf("The font engine could not start, UI texts will be blank: {}", TTF_GetError());
        return false;
    }
    m_ready = true;
    return true;
}

FontLibrary::~FontLibrary() {
    // Faces have to be closed while the font engine is still running, hence before TTF_Quit.
    for (auto& [key, face] : m_faces) TTF_CloseFont(face.font);
    m_faces.clear();
    if (m_ready) TTF_Quit();
}

std::string FontLibrary::FindFile(const std::string& resourcePath) const {
    for (const std::string& ext : FontAsset::AssetExtensions()) {
        std::filesystem::path p = m_root / (resourcePath + ext);
        // The error_code overload reports a file system error as "not a file" instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

bool FontLibrary::Exists(std::string_view fontPath) {
    // Looks up the regular face without starting the font engine; a missing font is logged and
    // cached as in Get.
    return !Resolve(fontPath, false, false).file.empty();
}

const FontLibrary::Resolved& FontLibrary::Resolve(std::string_view fontPath, bool bold, bool italic) {
    std::string key(fontPath);
    key += bold ? "|b" : "|-";
    key += italic ? "i" : "-";
    // Failures are cached as well, with an empty file, so a font added later under this path is
    // not noticed.
    if (auto it = m_resolved.find(key); it != m_resolved.end()) return it->second;

    Resolved r;
    std::string problem;
    const std::optional<std::string> path = ResourcePath::Normalise(fontPath, problem);
    if (!path) {
        Log::Errorf("Font path '{}' refused: {}", fontPath, problem);
    } else if (const std::string regular = FindFile(*path); regular.empty()) {
        Log::Errorf("Font '{}' not found under {}", *path, m_root.string());
    } else {
        r.file = regular;
        std::vector<std::string> variants;
        if (bold && italic)
            variants = {"-BoldOblique", "-BoldItalic"};
        else if (bold)
            variants = {"-Bold"};
        else if (italic)
            variants = {"-Oblique", "-Italic"};
        // A regular face needs no variant, so it counts as found.
        bool found = variants.empty();
        for (const std::string& suffix : variants) {
            if (std::string f = FindFile(*path + suffix); !f.empty()) {
                r.file = f;
                found = true;
                break;
            }
        }
        // The file is still the regular one here, so the style bits tell Get what to imitate.
        if (!found) r.syntheticStyle = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    }
    // References into an unordered_map survive rehashing, so callers may hold this result across
    // further Resolve calls.
    return m_resolved.emplace(std::move(key), std::move(r)).first->second;
}

TTF_Font* FontLibrary::Get(std::string_view fontPath, bool bold, bool italic, int pixelSize) {
    if (!Start()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const Resolved* r = &Resolve(fontPath.empty() ? kDefaultFont : fontPath, bold, italic);
    if (r->file.empty() && fontPath != kDefaultFont) r = &Resolve(kDefaultFont, bold, italic);
    if (r->file.empty()) return nullptr;

    // Keyed by file rather than path, so a fallback to the default font shares its faces.
    const std::string key =
        r->file + "|" + std::to_string(r->syntheticStyle) + "|" + std::to_string(pixelSize);
    if (auto it = m_faces.find(key); it != m_faces.end()) {
        // splice moves the entry to the front without invalidating the iterator kept in the face.
        m_lru.splice(m_lru.begin(), m_lru, it->second.lru);
        return it->second.font;
    }
    TTF_Font* font = TTF_OpenFont(r->file.c_str(), pixelSize);
    if (!font) {
        Log::Errorf("Font file {} could not be opened: {}", r->file, TTF_GetError());
        return nullptr;
    }
    if (r->syntheticStyle) TTF_SetFontStyle(font, r->syntheticStyle);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Makes room before inserting, so the limit holds. A closed face's pointer is dead, so a font
    // from an earlier Get must not be kept across later calls.
    while (m_faces.size() >= m_maxFaces && !m_lru.empty()) {
        auto victim = m_faces.find(m_lru.back());
        TTF_CloseFont(victim->second.font);
        m_faces.erase(victim);
        m_lru.pop_back();
    }
    m_lru.push_front(key);
    m_faces.emplace(key, Face{font, m_lru.begin()});
    return font;
}

}  // namespace engine::ui

#pragma once
// Fonts for UI text: TrueType faces from the asset root by resource path
// ("Fonts/DejaVuSans" is assets/Fonts/DejaVuSans.ttf), opened per pixel size.
//
// Bold and slanted faces are looked for next to the regular one
// ("Fonts/DejaVuSans-Bold", "-Oblique" or "-Italic", "-BoldOblique" or
// "-BoldItalic"); without one, the regular face is emboldened or slanted by
// the font engine. A font path that is refused or missing is logged once and
// the default font is used instead, so a broken language override never
// leaves a label blank.
//
// Main thread only. Faces are kept per size up to a limit; the least
// recently used are closed beyond it.
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

// What an AssetRef to a font checks for.
struct FontAsset {
    static const std::vector<std::string>& AssetExtensions();
};

class FontLibrary {
public:
    static constexpr std::string_view kDefaultFont = "Fonts/DejaVuSans";
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    explicit FontLibrary(std::filesystem::path assetRoot, size_t maxOpenFaces = 64);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when the font engine could not start (logged): texts then
    // measure as empty and draw nothing. The engine (and the font libraries
    // behind it) starts on the first text measured or drawn, so runs that
    // show no text never load it.
    bool available() { return Start(); }
    const std::filesystem::path& assetRoot() const { return m_root; }

    // The face for a font path, style and pixel size (clamped to the limits
    // above); the default font when the path cannot be used; nullptr only
    // when no font can be opened at all.
    TTF_Font* Get(std::string_view fontPath, bool bold, bool italic, int pixelSize);
    // Whether the font path names a usable font file.
    bool Exists(std::string_view fontPath);

    size_t openFaces() const { return m_faces.size(); }

private:
    struct Resolved {
        std::string file;  // empty: not usable
        int syntheticStyle = 0;
    };
    const Resolved& Resolve(std::string_view fontPath, bool bold, bool italic);
    std::string FindFile(const std::string& resourcePath) const;
    // Starts the font engine once; true when it runs.
    bool Start();

    struct Face {
        TTF_Font* font = nullptr;
        std::list<std::string>::iterator lru;
    };

    std::filesystem::path m_root;
    size_t m_maxFaces;
    bool m_tried = false;  // Start has run (it is not tried twice)
    bool m_ready = false;
    std::unordered_map<std::string, Resolved> m_resolved;  // "path|b|i"
    std::unordered_map<std::string, Face> m_faces;         // "file|style|size"
    std::list<std::string> m_lru;                          // most recent first
};

}  // namespace engine::ui

#pragma once
// A sprite: a picture taken from an art file, placed in the world.
//
// It is plain data, so templates can write it: the art's resource path
// ("Art/Pickups/coin" for assets/Art/Pickups/coin.svg; .svg and .png are
// tried in that order), optionally a region of the picture, a pivot and the
// art's pixels per world unit. The drawing resolves the path through the
// World's SpriteLoader the first time it needs it.
//
// Units: `rect` is in art pixels from the picture's top-left corner (SVG user
// units); `pivot` is a fraction of the region from its bottom-left corner;
// the sprite's world size is the region's size / pixelsPerUnit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A sprite's art path. It reads as a std::string and is written only by
// assignment, each of which counts a revision: drawing code learns that a
// sprite is unchanged by comparing revisions, not text, every frame.
class SpritePath {
public:
    SpritePath() = default;
    SpritePath(std::string text) : m_text(std::move(text)) {}
    SpritePath(std::string_view text) : m_text(text) {}
    SpritePath(const char* text) : m_text(text) {}
    SpritePath(const SpritePath&) = default;
    SpritePath(SpritePath&&) = default;
    SpritePath& operator=(const SpritePath& other) {
        m_text = other.m_text;
        ++m_revision;
        return *this;
    }
    SpritePath& operator=(SpritePath&& other) noexcept {
        m_text = std::move(other.m_text);
        ++m_revision;
        return *this;
    }
    SpritePath& operator=(std::string text) {
        m_text = std::move(text);
        ++m_revision;
        return *this;
    }
    SpritePath& operator=(std::string_view text) { return *this = std::string(text); }
    SpritePath& operator=(const char* text) { return *this = std::string(text); }

    const std::string& str() const { return m_text; }
    operator const std::string&() const { return m_text; }
    operator std::string_view() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    std::size_t size() const { return m_text.size(); }
    const char* c_str() const { return m_text.c_str(); }
    // Grows at every assignment of this path (copies start at the original's).
    std::uint64_t revision() const { return m_revision; }

    friend bool operator==(const SpritePath& a, const SpritePath& b) { return a.m_text == b.m_text; }
    friend bool operator==(const SpritePath& a, std::string_view b) { return a.m_text == b; }
    friend bool operator==(const SpritePath& a, const char* b) { return a.m_text == b; }
    friend std::string operator+(const std::string& a, const SpritePath& b) { return a + b.m_text; }
    friend std::string operator+(const SpritePath& a, const std::string& b) { return a.m_text + b; }

private:
    std::string m_text;
    std::uint64_t m_revision = 0;
};

struct Sprite {
    Sprite() = default;
    explicit Sprite(SpritePath path_, Rect rect_ = {}, std::optional<Vec2> pivot_ = {},
                    float pixelsPerUnit_ = 128)
        : path(std::move(path_)), rect(rect_), pivot(pivot_), pixelsPerUnit(pixelsPerUnit_) {}

    SpritePath path;
    // Part of the picture to show; a zero width or height means all of it.
    Rect rect{};
    // Unset: the art's own pivot. For SVG that is the user-space point
    // (0, 0), so artists place the pivot by laying the viewBox around it
    // ("-64 0 128 64": top edge centre; "0 0 w h": top-left corner); an
    // origin outside the picture, and any PNG, pivot at the centre.
    std::optional<Vec2> pivot;
    // Art pixels per world unit; the starter art is drawn at 128.
    float pixelsPerUnit = 128;

    bool empty() const { return path.empty(); }
    bool operator==(const Sprite& o) const {
        return path == o.path && SameShape(o);
    }
    // Everything but the path is equal (a cheap test: no text compared).
    bool SameShape(const Sprite& o) const {
        return rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
               rect.height == o.rect.height && pivot == o.pivot && pixelsPerUnit == o.pixelsPerUnit;
    }

    // File extensions of sprite art, in the order they are tried.
    static const std::vector<std::string>& AssetExtensions();
};

}  // namespace engine

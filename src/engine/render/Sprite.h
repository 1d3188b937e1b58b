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
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
    Sprite() = default;
    explicit Sprite(std::string path_, Rect rect_ = {}, std::optional<Vec2> pivot_ = {},
                    float pixelsPerUnit_ = 128)
        : path(std::move(path_)), rect(rect_), pivot(pivot_), pixelsPerUnit(pixelsPerUnit_) {}

    std::string path;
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
        return path == o.path && rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
               rect.height == o.rect.height && pivot == o.pivot && pixelsPerUnit == o.pixelsPerUnit;
    }

    // File extensions of sprite art, in the order they are tried.
    static const std::vector<std::string>& AssetExtensions();
};

}  // namespace engine

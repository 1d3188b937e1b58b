/*
 * Computes texture coordinates, the box around four corners and single colour channels, keeping no
 * state between calls.
 */
#include "engine/render/TexturePlacement.h"

#include <algorithm>

namespace engine {

void PlaceTexture(const ResolvedSprite& sprite, const TextureTransform& placement, DrawItem& item) {
    const Vec2 s = placement.scale, o = placement.offset;
    item.u0 = sprite.u0 * s.x + o.x;
    item.u1 = sprite.u1 * s.x + o.x;
    // With v measured from the top: v' = 1 - ((1 - v) * s + o).
    item.v0 = 1 - ((1 - sprite.v0) * s.y + o.y);
    // For a full picture (v 0 to 1) at scale 1 and offset.y 0.25, v runs from -0.25 to 0.75.
    item.v1 = 1 - ((1 - sprite.v1) * s.y + o.y);
}

Rect BoundsOf(const std::array<Vec2, 4>& c) {
    // Starts from a real corner, since starting at 0 would stretch the box to the origin.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool SetColorChannel(Color& color, std::string_view property, float value) {
    if (property == "alpha" || property == "color.a") {
        color.a = value;
    } else if (property == "color.r") {
        color.r = value;
    } else if (property == "color.g") {
        color.g = value;
    } else if (property == "color.b") {
        color.b = value;
    } else {
        // The colour is untouched here, so the caller can try other properties.
        return false;
    }
    return true;
}

}  // namespace engine

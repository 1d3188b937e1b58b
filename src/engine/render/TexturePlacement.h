#pragma once
// Small helpers the built-in renderers share: texture placement through
// _MainTex, bounds of a quad, and animated colour channels by name.
#include <array>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DrawItem.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/SpriteLoader.h"

namespace engine {

// Sets the item's texture coordinates to the sprite's region moved by the
// texture placement. The placement works in picture fractions with v up
// (offset.y > 0 moves the picture down), as artists expect; the item's v runs
// down from the top.
void PlaceTexture(const ResolvedSprite& sprite, const TextureTransform& placement, DrawItem& item);

Rect BoundsOf(const std::array<Vec2, 4>& corners);

// "alpha" / "color.a", "color.r", "color.g", "color.b"; false for other names.
bool SetColorChannel(Color& color, std::string_view property, float value);

}  // namespace engine

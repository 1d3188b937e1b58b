/*
 * Builds a capsule from its scaled size as a box with a circle at each end, or as a single circle
 * when there is no straight part to speak of.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

namespace engine {

void CapsuleCollider2D::BuildShapes(ShapeSink& sink, Vec2 scale) const {
    const float width = m_size.x * std::fabs(scale.x);
    const float height = m_size.y * std::fabs(scale.y);
    // The negated comparisons also catch NaN; the isfinite checks catch overflow from large
    // scales.
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height)) {
        sink.Problem(fmt::format("size ({}, {}) at scale ({}, {}) must be positive", m_size.x, m_size.y, scale.x,
                                 scale.y));
        return;
    }
    const Vec2 center{m_offset.x * scale.x, m_offset.y * scale.y};
    const bool vertical = m_direction == CapsuleDirection2D::Vertical;
    const float along = vertical ? height : width;
    const float across = vertical ? width : height;
    const float radius = across * 0.5f;
    // Half the straight middle part; below a millimetre it is a circle.
    const float halfStraight = (along - across) * 0.5f;
    // A vertical capsule of 2 by 1 has radius 1 and halfStraight -0.5, so it becomes a circle.
    if (halfStraight <= 0.001f) {
        sink.AddCircle(center, radius);
        return;
    }
    const Vec2 axis = vertical ? Vec2{0.0f, 1.0f} : Vec2{1.0f, 0.0f};
    // Size (1, 3), vertical: radius 0.5, halfStraight 1, so the circles sit 1 above and below the
    // centre and the outline is 3 tall.
    sink.AddBox(center, vertical ? Vec2{radius, halfStraight} : Vec2{halfStraight, radius});
    sink.AddCircle(center + axis * halfStraight, radius);
    sink.AddCircle(center - axis * halfStraight, radius);
}

}  // namespace engine

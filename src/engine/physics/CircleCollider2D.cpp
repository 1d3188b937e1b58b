/*
 * Adds one circle to the sink, or reports a problem when the scaled radius is unusable.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

namespace engine {

void CircleCollider2D::BuildShapes(ShapeSink& sink, Vec2 scale) const {
    // Radius 0.5 at scale (-3, 2) gives 1.5; the sign affects only the offset.
    const float r = m_radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!(r > 0.0f) || !std::isfinite(r)) {
        sink.Problem(fmt::format("radius {} at scale ({}, {}) must be positive", m_radius, scale.x, scale.y));
        return;
    }
    sink.AddCircle({m_offset.x * scale.x, m_offset.y * scale.y}, r);
}

}  // namespace engine

/*
 * Turns the box's size and offset into one scaled box for the sink, or reports a problem and adds
 * no shape.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

namespace engine {

void BoxCollider2D::BuildShapes(ShapeSink& sink, Vec2 scale) const {
    const Vec2 extents{m_size.x * std::fabs(scale.x), m_size.y * std::fabs(scale.y)};
    // Written as !(x > 0) so that NaN is rejected too.
    if (!(extents.x > 0.0f) || !(extents.y > 0.0f) || !std::isfinite(extents.x) ||
        !std::isfinite(extents.y)) {
        sink.Problem(fmt::format("size ({}, {}) at scale ({}, {}) must be positive", m_size.x, m_size.y, scale.x,
                                 scale.y));
        return;
    }
    // The sink gets half extents: size (2, 1) at scale (-3, 1) gives (3, 0.5). The offset keeps
    // the scale's sign, so mirroring moves the centre across.
    sink.AddBox({m_offset.x * scale.x, m_offset.y * scale.y}, extents * 0.5f);
}

}  // namespace engine

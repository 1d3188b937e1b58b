/*
 * Places the stored corners in the object's scaled frame, has them split into convex pieces and
 * hands those to the sink.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/physics/PolygonDecomposition.h"

namespace engine {

void PolygonCollider2D::BuildShapes(ShapeSink& sink, Vec2 scale) const {
    std::vector<Vec2> scaled;
    scaled.reserve(m_points.size());
    for (Vec2 p : m_points) {
        // Offset before scale: x 0.5 with offset 1 and scale 2 gives 3.
        const Vec2 q{(p.x + m_offset.x) * scale.x, (p.y + m_offset.y) * scale.y};
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
            sink.Problem("has a point that is not a finite number");
            return;
        }
        scaled.push_back(q);
    }
    std::string problem;
    const auto pieces = PolygonDecomposition::Decompose(scaled, ShapeSink::kMaxPolygonVertices, problem);
    // A problem can come with pieces: a self-crossing outline is reported and its hull still
    // added.
    if (!problem.empty()) sink.Problem(problem);
    for (const auto& piece : pieces) sink.AddConvex(piece.data(), static_cast<int>(piece.size()));
}

}  // namespace engine

#pragma once
// A polygon outline in its object's frame. Concave outlines are split into
// convex pieces; an outline that crosses itself is simulated as its hull (and
// logged). The collider counts as one in contacts and queries.
#include <algorithm>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public ComponentT<PolygonCollider2D, Collider2D> {
public:
    // Corners in order, local units; the outline closes by itself.
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    std::string_view TypeName() const override { return "PolygonCollider2D"; }

protected:
    void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
    bool ShapeChanged() const override {
        return points.size() != m_builtPoints.size() ||
               !std::equal(points.begin(), points.end(), m_builtPoints.begin(),
                           [](Vec2 a, Vec2 b) { return Same(a, b); });
    }
    void SnapshotShape() override { m_builtPoints = points; }

private:
    std::vector<Vec2> m_builtPoints;
};

}  // namespace engine

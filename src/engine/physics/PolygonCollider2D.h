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
    std::string_view TypeName() const override { return "PolygonCollider2D"; }

    // Corners in order, local units; the outline closes by itself.
    const std::vector<Vec2>& points() const { return m_points; }
    void SetPoints(const std::vector<Vec2>& points) {
        m_points = points;
        ShapeEdited();
    }

protected:
    void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
    bool ShapeChanged() const override {
        return m_points.size() != m_builtPoints.size() ||
               !std::equal(m_points.begin(), m_points.end(), m_builtPoints.begin(),
                           [](Vec2 a, Vec2 b) { return Same(a, b); });
    }
    void SnapshotShape() override { m_builtPoints = m_points; }

private:
    std::vector<Vec2> m_points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<Vec2> m_builtPoints;
};

}  // namespace engine

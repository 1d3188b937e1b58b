#pragma once
// A circle; under non-uniform scale it takes the larger of the two scales.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public ComponentT<CircleCollider2D, Collider2D> {
public:
    std::string_view TypeName() const override { return "CircleCollider2D"; }

    // Local units.
    float radius() const { return m_radius; }
    void SetRadius(float radius) {
        m_radius = radius;
        ShapeEdited();
    }

protected:
    void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
    bool ShapeChanged() const override { return !Same(m_radius, m_builtRadius); }
    void SnapshotShape() override { m_builtRadius = m_radius; }

private:
    float m_radius = 0.5f;
    float m_builtRadius = 0;
};

}  // namespace engine

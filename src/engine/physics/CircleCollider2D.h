#pragma once
// A circle; under non-uniform scale it takes the larger of the two scales.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public ComponentT<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;  // local units

    std::string_view TypeName() const override { return "CircleCollider2D"; }

protected:
    void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
    bool ShapeChanged() const override { return !Same(radius, m_builtRadius); }
    void SnapshotShape() override { m_builtRadius = radius; }

private:
    float m_builtRadius = 0;
};

}  // namespace engine

#pragma once
// An axis-aligned box in its object's frame (rotates and scales with it).
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public ComponentT<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1.0f, 1.0f};  // full width and height, local units

    std::string_view TypeName() const override { return "BoxCollider2D"; }

protected:
    void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
    bool ShapeChanged() const override { return !Same(size, m_builtSize); }
    void SnapshotShape() override { m_builtSize = size; }

private:
    Vec2 m_builtSize{};
};

}  // namespace engine

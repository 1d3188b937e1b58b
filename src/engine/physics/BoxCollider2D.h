#pragma once
// An axis-aligned box in its object's frame (rotates and scales with it).
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public ComponentT<BoxCollider2D, Collider2D> {
public:
    std::string_view TypeName() const override { return "BoxCollider2D"; }

    // Full width and height, local units.
    Vec2 size() const { return m_size; }
    void SetSize(Vec2 size) {
        m_size = size;
        ShapeEdited();
    }

protected:
    void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
    bool ShapeChanged() const override { return !Same(m_size, m_builtSize); }
    void SnapshotShape() override { m_builtSize = m_size; }

private:
    Vec2 m_size{1.0f, 1.0f};
    Vec2 m_builtSize{};
};

}  // namespace engine

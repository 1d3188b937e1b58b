#pragma once
// A capsule: a box with a half circle on each end along `direction`.
// `size` is the whole outline; the end radius is half the size across the
// direction. When the size along the direction is no longer than across it,
// the capsule is a circle of that radius.
//
// The shape is simulated as a box and two circles on one body; contacts and
// queries count it once, as one collider.
#include "engine/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D final : public ComponentT<CapsuleCollider2D, Collider2D> {
public:
    std::string_view TypeName() const override { return "CapsuleCollider2D"; }

    // Full width and height, local units.
    Vec2 size() const { return m_size; }
    void SetSize(Vec2 size) {
        m_size = size;
        ShapeEdited();
    }
    CapsuleDirection2D direction() const { return m_direction; }
    void SetDirection(CapsuleDirection2D direction) {
        m_direction = direction;
        ShapeEdited();
    }

protected:
    void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
    bool ShapeChanged() const override { return !Same(m_size, m_builtSize) || m_direction != m_builtDirection; }
    void SnapshotShape() override {
        m_builtSize = m_size;
        m_builtDirection = m_direction;
    }

private:
    Vec2 m_size{0.5f, 1.0f};
    CapsuleDirection2D m_direction = CapsuleDirection2D::Vertical;
    Vec2 m_builtSize{};
    CapsuleDirection2D m_builtDirection = CapsuleDirection2D::Vertical;
};

}  // namespace engine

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
    Vec2 size{0.5f, 1.0f};  // full width and height, local units
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

    std::string_view TypeName() const override { return "CapsuleCollider2D"; }

protected:
    void BuildShapes(ShapeSink& sink, Vec2 scale) const override;
    bool ShapeChanged() const override { return !Same(size, m_builtSize) || direction != m_builtDirection; }
    void SnapshotShape() override {
        m_builtSize = size;
        m_builtDirection = direction;
    }

private:
    Vec2 m_builtSize{};
    CapsuleDirection2D m_builtDirection = CapsuleDirection2D::Vertical;
};

}  // namespace engine

#pragma once
// Keeps a pooled effect glued to a moving object: after every other update of
// the frame it copies the target's world position and rotation onto its own
// object. With no target (or once the target is gone) it leaves its pose alone.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}  // namespace engine

namespace services {

class FxTransformFollow : public engine::ComponentT<FxTransformFollow> {
public:
    // The last pose copied from the target (world units, degrees).
    engine::Vec3 position;
    float rotation = 0;

    // None stops following.
    void SetTarget(engine::Transform* target);
    engine::Transform* followTarget() const;

    void LateUpdate() override;

private:
    // Held through its object so a destroyed target reads as none.
    engine::Handle<engine::GameObject> m_target;
};

}  // namespace services

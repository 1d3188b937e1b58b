/*
 * Copies a target's pose each late update through a handle to its object, so a destroyed target
 * ends the following.
 */
#include "services/FxTransformFollow.h"

#include "engine/core/Transform.h"

namespace services {

void FxTransformFollow::SetTarget(engine::Transform* target) {
    m_target = target != nullptr ? &target->gameObject() : nullptr;
}

engine::Transform* FxTransformFollow::followTarget() const {
    engine::GameObject* go = m_target.Get();
    return go != nullptr ? &go->transform() : nullptr;
}

// Returning early leaves position and rotation at the last pose copied.
void FxTransformFollow::LateUpdate() {
    engine::Transform* target = followTarget();
    if (target == nullptr) return;
    position = target->position();
    rotation = target->rotation();
    transform().SetPosition(position);
    transform().SetRotation(rotation);
}

}  // namespace services

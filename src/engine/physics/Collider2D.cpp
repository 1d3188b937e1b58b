/*
 * Implements the base collider's side of a two-way link with its physics world. Enabling registers
 * the collider, and disabling or destroying it takes it out again. Setters only store the value
 * and mark the collider as edited, so fixtures are not touched here. Queries such as the closest
 * point go to the world while the link is set.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryTree.h"

namespace engine {

GameObject& Collision2D::gameObject() const {
    return collider->gameObject();
}

Collider2D::~Collider2D() {
    // Teardown without callbacks: the objects around us may already be gone.
    if (m_link.physics) m_link.physics->ForgetCollider(*this);
    delete m_link.parked;
}

// Being registered is not enough: at least one fixture or query piece must exist, so a collider
// whose shape gave none reports false.
bool Collider2D::isSimulated() const {
    if (!m_link.physics) return false;
    return !m_link.fixtures.empty() || (m_link.query && !m_link.query->pieces.empty());
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return m_link.rigidbody;
}

Vec2 Collider2D::ClosestPoint(Vec2 point) const {
    if (!m_link.physics) {
        Log::Warningf(
            "{} on '{}' is not in the physics simulation; its closest point is its object's position",
            TypeName(), gameObject().name());
        return transform().position().xy();
    }
    return m_link.physics->ClosestPoint(*this, point);
}

void Collider2D::SetIsTrigger(bool trigger) {
    m_isTrigger = trigger;
    ShapeEdited();
}

void Collider2D::SetOffset(Vec2 offset) {
    m_offset = offset;
    ShapeEdited();
}

void Collider2D::ShapeEdited() {
    // Without a world there is nothing to mark.
    if (m_link.physics) m_link.physics->MarkEdited(*this);
}

void Collider2D::OnEnable() {
    PhysicsWorld* physics = world().GetService<PhysicsWorld>();
    if (!physics) {
        // Warns once per collider, however often it is enabled; a copy starts with a fresh link
        // and warns for itself.
        if (!m_link.warnedNoPhysics) {
            m_link.warnedNoPhysics = true;
            Log::Warningf("{} on '{}': the world has no PhysicsWorld; the collider takes no part in physics",
                          TypeName(), gameObject().name());
        }
        return;
    }
    physics->RegisterCollider(*this);
}

void Collider2D::OnDisable() {
    if (m_link.physics) m_link.physics->UnregisterCollider(*this);
}

}  // namespace engine

/*
 * Gives one interface to a body's motion and pose whether or not a Box2D body currently stands
 * behind it. Getters read the live body when there is one and otherwise fall back to the stored
 * velocities or the Transform. Setters reject non-finite input with a warning, then write the
 * component's side and the live body together. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

// Velocities go through the getters because the stored fields can lag behind a simulated body.
// m_link is left out of the list, so the copy starts with no body and no registration.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : ComponentT<Rigidbody2D>(other),
      bodyType(other.bodyType),
      gravityScale(other.gravityScale),
      mass(other.mass),
      freezeRotation(other.freezeRotation),
      m_velocity(other.velocity()),
      m_angularVelocity(other.angularVelocity()) {}

Rigidbody2D::~Rigidbody2D() {
    if (m_link.physics) m_link.physics->ForgetBody(*this);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld* physics = world().GetService<PhysicsWorld>();
    if (!physics) {
        // The flag lasts as long as the component, so switching it on and off repeatedly warns
        // once.
        if (!m_link.warnedNoPhysics) {
            m_link.warnedNoPhysics = true;
            Log::Warningf(
                "Rigidbody2D on '{}': the world has no PhysicsWorld; the body takes no part in physics",
                gameObject().name());
        }
        return;
    }
    physics->RegisterBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (m_link.physics) m_link.physics->UnregisterBody(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (!m_link.body) return m_velocity;
    const b2Vec2 v = m_link.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!Finite(v)) {
        Log::Warningf("Rigidbody2D on '{}': velocity ({}, {}) is not usable; kept as it was",
                      gameObject().name(), v.x, v.y);
        return;
    }
    m_velocity = v;
    if (m_link.body) m_link.body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return m_link.body ? m_link.body->GetAngularVelocity() * kRad2Deg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::Warningf("Rigidbody2D on '{}': angular velocity {} is not usable; kept as it was",
                      gameObject().name(), degreesPerSecond);
        return;
    }
    m_angularVelocity = degreesPerSecond;
    if (m_link.body) m_link.body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
    if (!m_link.body) return transform().position().xy();
    const b2Vec2 p = m_link.body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return m_link.body ? m_link.body->GetAngle() * kRad2Deg : transform().rotation();
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!Finite(p)) {
        Log::Warningf("Rigidbody2D on '{}': position ({}, {}) is not usable; kept as it was",
                      gameObject().name(), p.x, p.y);
        return;
    }
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.position().z});
    if (m_link.body) {
        // The body takes the exact value; the Transform may round it through its parent.
        m_link.body->SetTransform({p.x, p.y}, m_link.body->GetAngle());
        m_link.syncedPosition = p;
        // Read after the Transform write above, so the recorded stamp includes this move.
        m_link.stamp = t.changeStamp();
    }
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Warningf("Rigidbody2D on '{}': rotation {} is not usable; kept as it was", gameObject().name(),
                      degrees);
        return;
    }
    Transform& t = transform();
    t.SetRotation(degrees);
    if (m_link.body) {
        // Wraps to -180..180 before converting: 270 becomes -90, about -1.571 radians. The
        // Transform was given the unwrapped 270, so rotation() answers -90 while simulated.
        const float radians = std::remainder(degrees, 360.0f) * kDeg2Rad;
        m_link.body->SetTransform(m_link.body->GetPosition(), radians);
        m_link.syncedAngle = radians;
        m_link.stamp = t.changeStamp();
    }
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Both types must be Dynamic, since bodyType is a public field that can differ from the type
    // last applied. Box2D would not refuse by itself: a Kinematic body is a dynamic one there.
    if (!m_link.body || bodyType != RigidbodyType2D::Dynamic ||
        m_link.appliedType != RigidbodyType2D::Dynamic)
        return;
    if (!Finite(force)) {
        Log::Warningf("Rigidbody2D on '{}': force ({}, {}) is not usable; ignored", gameObject().name(),
                      force.x, force.y);
        return;
    }
    // An impulse changes velocity at once: 6 N·s on 2 kg adds 3 m/s. A force acts over the next
    // step: 6 N for 0.02 s adds 0.06 m/s. Passing true wakes a sleeping body.
    if (mode == ForceMode2D::Impulse)
        m_link.body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        m_link.body->ApplyForceToCenter({force.x, force.y}, true);
}

}  // namespace engine

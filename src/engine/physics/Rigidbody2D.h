#pragma once
// A physics body. Colliders on its object and on descendants without a body
// of their own move with it.
//
// Body types, and how the game uses them:
// * Dynamic   — simulated: gravity (times gravityScale), velocity, forces, and
//               pushed apart from solid colliders it touches.
// * Kinematic — moved by its velocity or by setting positions; never pushed
//               and never pushes. It reports trigger and collision contacts
//               with every other collider, static ones included. This is the
//               type for things the game moves by setting positions (the
//               character, projectiles): contacts fire in the very step the
//               overlap starts or ends, and nothing nudges it off its place.
// * Static    — does not move by itself; may still be placed by its Transform.
// (Inside, a Kinematic body is a Box2D dynamic body with no gravity, no sleep,
// and its contacts' responses switched off: Box2D reports nothing between its
// own kinematic and static bodies.)
//
// The Transform is the truth for position and rotation: moving the object
// moves the body before the next step or query. After each step the bodies
// the simulation moved write their pose back to their Transform.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/MoveWatch.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D final : public ComponentT<Rigidbody2D> {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1.0f;
    float mass = 1.0f;  // kilograms, whatever the colliders' areas
    bool freezeRotation = false;

    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    std::string_view TypeName() const override { return "Rigidbody2D"; }

    // Metres per second. Kept while the body is switched off.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // World position and rotation (degrees) of the body.
    Vec2 position() const;
    float rotation() const;
    // Moves the object (keeping its z) and the body at once.
    void SetPosition(Vec2 p);
    void SetRotation(float degrees);

    // Only Dynamic bodies respond to forces (newtons) and impulses (N·s).
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    bool isSimulated() const { return m_link.body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    struct Link {
        PhysicsWorld* physics = nullptr;
        b2Body* body = nullptr;
        int index = -1;
        std::uint64_t stamp = 0;
        Vec2 syncedPosition;
        float syncedAngle = 0;  // radians
        RigidbodyType2D appliedType = RigidbodyType2D::Dynamic;
        float appliedGravityScale = 1;
        float appliedMass = 1;
        bool appliedFreeze = false;
        bool warnedPose = false;
        bool warnedNoPhysics = false;
        std::vector<Collider2D*> colliders;  // attached colliders
        MoveWatch watch;                     // while registered

        Link() = default;
        Link(const Link&) : Link() {}
        Link& operator=(const Link&) = delete;
    };
    Link m_link;
    Vec2 m_velocity;  // while not simulated
    float m_angularVelocity = 0;
};

}  // namespace engine

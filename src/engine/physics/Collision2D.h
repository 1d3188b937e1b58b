#pragma once
// What collision callbacks receive. The pointers are valid for the duration
// of the callback only; keep a Handle to hold on to a collider.
#include <array>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vec2 point;            // world position of the contact, metres
    Vec2 normal;           // unit normal pointing from the other collider toward this one
    float separation = 0;  // negative when the shapes overlap, metres
};

struct Collision2D {
    Collider2D* collider = nullptr;     // the other object's collider
    Collider2D* ownCollider = nullptr;  // the collider on the object receiving the callback
    Rigidbody2D* rigidbody = nullptr;   // the other collider's body, or none for a static collider
    // Velocity of the other body minus this one's at the first contact point
    // when the contact began (metres per second); at exit, of the bodies' centres.
    Vec2 relativeVelocity;
    // Up to two points at enter; none at exit.
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    // The other collider's object and transform.
    GameObject& gameObject() const;
    const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine

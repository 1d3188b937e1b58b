#pragma once
// Turns the physics library's contact list into per-collider-pair enter and
// exit events and delivers them to the components of both objects.
//
// Pairs are tracked per collider, not per Box2D fixture: a capsule (three
// fixtures) enters once, and rebuilding a collider's shape (a resize, a new
// scale) keeps its contacts instead of ending and restarting them.
//
// Delivery happens outside Box2D's callbacks. Callbacks may disable, destroy
// or move colliders: a collider leaving the simulation ends its entered pairs
// with exit events, queued behind the current ones; an enter whose pair ended
// before its turn is dropped along with its exit.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

class b2Contact;
class b2World;

namespace engine {

class Collider2D;

class ContactTracker {
public:
    // From Box2D's BeginContact, inside the step: keeps where and how fast a
    // solid contact began, for the enter event.
    void RecordBegin(b2Contact& contact);
    // After a step: compares the touching pairs with the last step's and
    // queues the enters and exits.
    void AfterStep(b2World& world);
    // `collider` leaves the simulation (call while it is still attached).
    // With `notify`, its entered pairs queue exit events; without, they vanish.
    void RemoveCollider(const Collider2D& collider, bool notify);
    // Delivers every queued event. Re-entrant calls return at once: the
    // running delivery picks up what they queued.
    void Deliver();

    int touchingCount() const { return static_cast<int>(m_touching.size()); }
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

private:
    struct Geometry {
        int count = 0;
        std::array<ContactPoint2D, 2> points{};  // normals point from pair.a toward pair.b
        Vec2 relativeVelocity;                   // b's velocity minus a's
    };
    struct Pair {
        std::uint64_t key = 0;
        Collider2D* a = nullptr;  // the lower id
        Collider2D* b = nullptr;
        bool trigger = false;
        bool entered = false;  // its enter has been delivered
    };
    struct Candidate {
        std::uint64_t key = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        b2Contact* contact = nullptr;
        std::uint32_t order = 0;  // place in the library's contact list
        bool trigger = false;
    };
    struct Begin {
        std::uint64_t key = 0;
        Geometry geometry;
    };
    struct Event {
        bool enter = false;
        bool trigger = false;
        std::uint64_t key = 0;
        Handle<Collider2D> a, b;
        Geometry geometry;
    };

    static std::uint64_t KeyOf(const Collider2D& x, const Collider2D& y);
    static Geometry GeometryOf(b2Contact& contact, const Collider2D& a);
    static Vec2 VelocityOf(const Collider2D& c);
    void QueueExit(const Pair& pair);
    void DeliverOne(const Event& event);

    std::vector<Pair> m_touching;  // sorted by key
    std::vector<Pair> m_next;
    std::vector<Candidate> m_candidates;
    std::vector<Begin> m_begins;
    std::vector<Event> m_events;
    bool m_delivering = false;
};

}  // namespace engine

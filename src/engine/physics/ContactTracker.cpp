/*
 * Turns Box2D's touching contacts into one enter and one exit per collider pair. During a step,
 * the first geometry of solid contacts is recorded; after it, the sorted contacts are merged with
 * the previous sorted pair list, which queues events. Delivery then walks that queue and calls the
 * components of both objects. The pair list's key order and its entered flag are shared by all of
 * this: lookups are binary searches, and an exit is queued just for pairs whose enter was
 * delivered.
 */
#include "engine/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// The fixture's user data holds its collider's address. Callers check for null before using the
// result.
Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Every live component of the object, including ones added by the callbacks
// themselves (index loop: the list may grow while we walk it).
template <typename F>
void ForEachComponent(GameObject& object, F&& f) {
    const auto& list = object.components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c->IsDestroyPending()) f(*c);
    }
}

}  // namespace

// Puts the smaller id in the high half, so both argument orders give the same key and sorting goes
// by lower id, then higher. Ids 7 and 3 give (3 << 32) | 7 either way round.
std::uint64_t ContactTracker::KeyOf(const Collider2D& x, const Collider2D& y) {
    const std::uint64_t lo = std::min(x.m_link.id, y.m_link.id);
    const std::uint64_t hi = std::max(x.m_link.id, y.m_link.id);
    return (lo << 32) | hi;
}

ContactTracker::Geometry ContactTracker::GeometryOf(b2Contact& contact, const Collider2D& a) {
    Geometry g;
    b2WorldManifold wm;
    contact.GetWorldManifold(&wm);
    // Box2D may list the pair's fixtures in either order, and its normal points from fixture A to
    // fixture B. When A is not our `a`, both the normal and the velocity difference are turned
    // round, so stored geometry runs from a to b.
    const bool flipped = ColliderOf(contact.GetFixtureA()) != &a;
    const int n = std::min(contact.GetManifold()->pointCount, 2);
    Vec2 normal{wm.normal.x, wm.normal.y};
    if (flipped) normal = -normal;
    g.count = n;
    for (int i = 0; i < n; ++i) {
        g.points[static_cast<size_t>(i)] = {{wm.points[i].x, wm.points[i].y}, normal, wm.separations[i]};
    }
    const b2Body* bodyA = contact.GetFixtureA()->GetBody();
    const b2Body* bodyB = contact.GetFixtureB()->GetBody();
    // Velocities are taken at a point so that spin counts too. With no manifold points, the
    // midpoint between the two centres of mass stands in.
    const b2Vec2 at = n > 0 ? wm.points[0] : 0.5f * (bodyA->GetWorldCenter() + bodyB->GetWorldCenter());
    const b2Vec2 vA = bodyA->GetLinearVelocityFromWorldPoint(at);
    const b2Vec2 vB = bodyB->GetLinearVelocityFromWorldPoint(at);
    g.relativeVelocity = flipped ? Vec2{vA.x - vB.x, vA.y - vB.y} : Vec2{vB.x - vA.x, vB.y - vA.y};
    return g;
}

Vec2 ContactTracker::VelocityOf(const Collider2D& c) {
    // A collider without a rigidbody is static and counts as standing still.
    const Rigidbody2D* rb = c.attachedRigidbody();
    return rb ? rb->velocity() : Vec2{};
}

void ContactTracker::RecordBegin(b2Contact& contact) {
    if (contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor()) return;
    const Collider2D* x = ColliderOf(contact.GetFixtureA());
    const Collider2D* y = ColliderOf(contact.GetFixtureB());
    if (!x || !y || x == y) return;
    // The lower id must be `a` here, as in AfterStep, or the stored normal and velocity would
    // point the wrong way when the enter event picks them up by key.
    const Collider2D& lower = x->m_link.id < y->m_link.id ? *x : *y;
    m_begins.push_back({KeyOf(*x, *y), GeometryOf(contact, lower)});
}

void ContactTracker::AfterStep(b2World& world) {
    // The scratch vectors are cleared, not released, so their capacity serves later steps.
    m_candidates.clear();
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        // Box2D lists a contact as soon as the bounding boxes overlap; this keeps those whose
        // shapes really touch.
        if (!c->IsTouching()) continue;
        Collider2D* x = ColliderOf(c->GetFixtureA());
        Collider2D* y = ColliderOf(c->GetFixtureB());
        if (!x || !y || x == y) continue;
        if (x->m_link.id > y->m_link.id) std::swap(x, y);
        const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        m_candidates.push_back(
            {KeyOf(*x, *y), x, y, c, static_cast<std::uint32_t>(m_candidates.size()), trigger});
    }
    // Order by pair; among a pair's fixture contacts keep the first in the
    // library's (deterministic) list order. std::sort does not allocate.
    std::sort(m_candidates.begin(), m_candidates.end(), [](const Candidate& l, const Candidate& r) {
        return l.key != r.key ? l.key < r.key : l.order < r.order;
    });

    m_next.clear();
    size_t i = 0, j = 0;
    // Merges two key-sorted lists. With old pairs 5 and 9 and candidates 5, 5 and 12, pair 5
    // stays, its second contact is skipped, 9 exits and 12 enters.
    while (i < m_touching.size() || j < m_candidates.size()) {
        if (j < m_candidates.size() && j > 0 && m_candidates[j].key == m_candidates[j - 1].key) {
            ++j;  // another fixture contact of a pair already seen
            continue;
        }
        const bool haveOld = i < m_touching.size();
        const bool haveNew = j < m_candidates.size();
        if (haveOld && (!haveNew || m_touching[i].key < m_candidates[j].key)) {
            // A pair that ended before its enter was delivered leaves silently; its queued enter
            // then finds no pair and is dropped.
            if (m_touching[i].entered) QueueExit(m_touching[i]);
            ++i;
        } else if (haveNew && (!haveOld || m_candidates[j].key < m_touching[i].key)) {
            const Candidate& c = m_candidates[j];
            m_next.push_back({c.key, c.a, c.b, c.trigger, false});
            Event e;
            e.enter = true;
            e.trigger = c.trigger;
            e.key = c.key;
            e.a = c.a;
            e.b = c.b;
            if (!c.trigger) {
                // Prefers the geometry from the moment contact began, since the solver has changed
                // velocities by now. A pair with no record is measured from its current contact.
                auto begin = std::find_if(m_begins.begin(), m_begins.end(),
                                          [&](const Begin& b) { return b.key == c.key; });
                e.geometry = begin != m_begins.end() ? begin->geometry : GeometryOf(*c.contact, *c.a);
            }
            m_events.push_back(std::move(e));
            ++j;
        } else {
            // The old record is carried over whole, so the entered flag survives and the exit will
            // be of the same kind, trigger or collision, as the enter.
            m_next.push_back(m_touching[i]);
            ++i;
            ++j;
        }
    }
    m_touching.swap(m_next);
    m_begins.clear();
}

void ContactTracker::QueueExit(const Pair& pair) {
    Event e;
    e.enter = false;
    e.trigger = pair.trigger;
    e.key = pair.key;
    e.a = pair.a;
    e.b = pair.b;
    // Exits have no contact left to measure, so the bodies' own velocities are used and the point
    // count stays zero. The colliders must still be attached, or their rigidbodies could not be
    // read.
    e.geometry.relativeVelocity = VelocityOf(*pair.b) - VelocityOf(*pair.a);
    m_events.push_back(std::move(e));
}

void ContactTracker::RemoveCollider(const Collider2D& collider, bool notify) {
    // The predicate also queues exits as it goes. remove_if keeps the remaining pairs in order,
    // which the binary searches rely on.
    auto end = std::remove_if(m_touching.begin(), m_touching.end(), [&](const Pair& p) {
        if (p.a != &collider && p.b != &collider) return false;
        if (notify && p.entered) QueueExit(p);
        return true;
    });
    m_touching.erase(end, m_touching.end());
}

bool ContactTracker::IsTouching(const Collider2D& a, const Collider2D& b) const {
    const std::uint64_t key = KeyOf(a, b);
    auto it = std::lower_bound(m_touching.begin(), m_touching.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != m_touching.end() && it->key == key;
}

void ContactTracker::Deliver() {
    if (m_delivering) return;
    m_delivering = true;
    // Resets the queue and the flag on every way out, including an exception from a callback;
    // otherwise later deliveries would return at once.
    struct Done {
        ContactTracker& self;
        ~Done() {
            self.m_events.clear();
            self.m_delivering = false;
        }
    } done{*this};
    // The size is read again each round, so events queued by callbacks are delivered in this same
    // run.
    for (size_t i = 0; i < m_events.size(); ++i) {
        const Event e = m_events[i];  // a copy: callbacks may queue more and move the list
        DeliverOne(e);
    }
}

void ContactTracker::DeliverOne(const Event& e) {
    Collider2D* a = e.a.Get();
    Collider2D* b = e.b.Get();
    // The handles give null once a collider is gone, and the event is then dropped.
    if (!a || !b) return;
    if (e.enter) {
        auto it = std::lower_bound(m_touching.begin(), m_touching.end(), e.key,
                                   [](const Pair& p, std::uint64_t k) { return p.key < k; });
        if (it == m_touching.end() || it->key != e.key || it->entered) return;
        // Set before the callbacks run: if one of them disables a collider, RemoveCollider sees
        // the pair as entered and queues its exit.
        it->entered = true;
    }
    if (e.trigger) {
        ForEachComponent(a->gameObject(), [&](Component& c) {
            if (e.enter)
                c.OnTriggerEnter2D(*b);
            else
                c.OnTriggerExit2D(*b);
        });
        // Callbacks on the first object may have destroyed either collider, so both handles are
        // read again before the second object is told.
        if (!e.b.Get() || !e.a.Get()) return;
        ForEachComponent(b->gameObject(), [&](Component& c) {
            if (e.enter)
                c.OnTriggerEnter2D(*a);
            else
                c.OnTriggerExit2D(*a);
        });
        return;
    }
    Collision2D forA;
    forA.collider = b;
    forA.ownCollider = a;
    forA.rigidbody = b->attachedRigidbody();
    forA.relativeVelocity = e.geometry.relativeVelocity;
    forA.contactCount = e.geometry.count;
    Collision2D forB;
    forB.collider = a;
    forB.ownCollider = b;
    forB.rigidbody = a->attachedRigidbody();
    // Each side sees the other's velocity minus its own. With a at rest and b moving at -3 along
    // x, a's object gets -3 and b's gets 3.
    forB.relativeVelocity = -e.geometry.relativeVelocity;
    forB.contactCount = e.geometry.count;
    for (int k = 0; k < e.geometry.count; ++k) {
        const ContactPoint2D& p = e.geometry.points[static_cast<size_t>(k)];
        // Stored normals point from a to b, while a receiver expects one pointing toward itself: a
        // gets it negated and b as stored.
        forA.contacts[static_cast<size_t>(k)] = {p.point, -p.normal, p.separation};
        forB.contacts[static_cast<size_t>(k)] = p;
    }
    ForEachComponent(a->gameObject(), [&](Component& c) {
        if (e.enter)
            c.OnCollisionEnter2D(forA);
        else
            c.OnCollisionExit2D(forA);
    });
    if (!e.b.Get() || !e.a.Get()) return;
    ForEachComponent(b->gameObject(), [&](Component& c) {
        if (e.enter)
            c.OnCollisionEnter2D(forB);
        else
            c.OnCollisionExit2D(forB);
    });
}

}  // namespace engine

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeCast.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/QueryTree.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Positions beyond this are treated as broken input: Box2D's broad phase
// loses its precision (and its balance) long before float overflow.
constexpr float kMaxCoordinate = 1.0e7f;
// Tolerances for deciding that a child collider moved relative to its body.
constexpr float kRelativeSlop = 1e-5f;  // metres
constexpr float kAngleSlop = 1e-6f;     // radians
// Corners nearer than this are welded by Box2D; we weld first so it never
// meets a piece it would reject.
constexpr float kWeld = 0.5f * b2_linearSlop;
constexpr float kMinPieceArea = 1e-6f;  // square metres
// A moving query-tree piece is filed with a margin of this many of its last
// steps, up to the most (metres), besides the tree's own.
constexpr float kTreeMarginSteps = 8.0f;
constexpr float kMaxTreeMargin = 1.0f;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// A shape as the queries see it: a fixture on a Box2D body, or a piece in
// the query tree. Either way the same shape and transform give the same answer.
struct Piece {
    const b2Shape* shape = nullptr;
    const b2Transform* xf = nullptr;
    Collider2D* collider = nullptr;
    bool sensor = false;
};

Piece PieceOf(const b2Fixture* f) {
    return {f->GetShape(), &f->GetBody()->GetTransform(), ColliderOf(f), f->IsSensor()};
}
Piece PieceOf(const QueryPiece& p) {
    return {&p.shape(), &p.owner->xf, p.owner->collider, p.owner->sensor};
}

bool SameBits(const b2Transform& a, const b2Transform& b) {
    return std::memcmp(&a.p, &b.p, sizeof a.p) == 0 && std::memcmp(&a.q, &b.q, sizeof a.q) == 0;
}

// Whether a query may report this piece. Layers are ours, not Box2D's
// filter bits: those are 16-bit and the game has 32 layers.
bool Accepts(const Piece& piece, std::uint32_t mask, bool triggers) {
    const Collider2D* c = piece.collider;
    if (!c || c->IsDestroyPending()) return false;
    if (!LayerMask(mask).Contains(c->gameObject().layer())) return false;  // as it is now
    return triggers || !piece.sensor;
}

struct Pose {
    Vec2 position;
    float angle = 0;  // radians
    Vec2 scale{1, 1};
    bool valid = true;
};

Pose PoseOf(const Transform& t) {
    Pose p;
    p.position = t.position().xy();
    const float degrees = t.rotation();
    p.angle = std::remainder(degrees, 360.0f) * kDeg2Rad;
    const Vec3 s = t.lossyScale();
    p.scale = {s.x, s.y};
    p.valid = Finite(p.position) && std::isfinite(degrees) && Finite(p.scale) &&
              std::fabs(p.position.x) < kMaxCoordinate && std::fabs(p.position.y) < kMaxCoordinate;
    return p;
}

b2BodyType BoxTypeOf(RigidbodyType2D type) {
    // Kinematic bodies are Box2D dynamic bodies whose contact responses are
    // switched off in PreSolve: Box2D's own kinematic bodies report nothing
    // against static colliders.
    return type == RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody;
}

// Closest point of a convex polygon piece to `p` (world); `inside` when p is in it.
b2Vec2 ClosestOnPolygon(const Piece& piece, const b2Vec2& p, bool& inside) {
    const auto& shape = *static_cast<const b2PolygonShape*>(piece.shape);
    const b2Transform& xf = *piece.xf;
    const b2Vec2 q = b2MulT(xf, p);
    inside = true;
    for (int i = 0; i < shape.m_count; ++i) {
        if (b2Dot(shape.m_normals[i], q - shape.m_vertices[i]) > 0.0f) {
            inside = false;
            break;
        }
    }
    if (inside) return p;
    b2Vec2 best = shape.m_vertices[0];
    float bestDist = b2DistanceSquared(q, best);
    for (int i = 0; i < shape.m_count; ++i) {
        const b2Vec2 a = shape.m_vertices[i];
        const b2Vec2 b = shape.m_vertices[(i + 1) % shape.m_count];
        const b2Vec2 e = b - a;
        const float len2 = b2Dot(e, e);
        const float t = len2 > 0.0f ? b2Clamp(b2Dot(q - a, e) / len2, 0.0f, 1.0f) : 0.0f;
        const b2Vec2 c = a + t * e;
        const float d = b2DistanceSquared(q, c);
        if (d < bestDist) {
            bestDist = d;
            best = c;
        }
    }
    return b2Mul(xf, best);
}

// Closest point of a piece to `p`; `inside` when p is in it.
b2Vec2 ClosestOnPiece(const Piece& piece, const b2Vec2& p, bool& inside) {
    if (piece.shape->GetType() == b2Shape::e_circle) {
        const auto& shape = *static_cast<const b2CircleShape*>(piece.shape);
        const b2Vec2 center = b2Mul(*piece.xf, shape.m_p);
        const b2Vec2 d = p - center;
        const float len = d.Length();
        inside = len <= shape.m_radius;
        if (inside) return p;
        return center + (shape.m_radius / len) * d;
    }
    return ClosestOnPolygon(piece, p, inside);
}

// Distance from `p` to the piece's surface, 0 when inside. Exact for
// polygons: b2TestOverlap would count Box2D's 1 cm polygon skin as shape.
float DistanceToPiece(const Piece& piece, const b2Vec2& p) {
    bool inside = false;
    const b2Vec2 closest = ClosestOnPiece(piece, p, inside);
    return inside ? 0.0f : b2Distance(closest, p);
}

// Calls f(piece) for every fixture and query-tree piece whose fat box meets `box`.
template <typename F>
void QueryBox(b2World& world, const b2DynamicTree& tree, const b2AABB& box, F&& f) {
    struct Callback final : b2QueryCallback {
        F* fn;
        explicit Callback(F* g) : fn(g) {}
        bool ReportFixture(b2Fixture* fixture) override {
            (*fn)(PieceOf(fixture));
            return true;
        }
    } callback(&f);
    world.QueryAABB(&callback, box);
    struct TreeCallback {
        const b2DynamicTree* tree;
        F* fn;
        bool QueryCallback(int32 proxy) {
            (*fn)(PieceOf(*static_cast<const QueryPiece*>(tree->GetUserData(proxy))));
            return true;
        }
    } inTree{&tree, &f};
    tree.Query(&inTree, box);
}

}  // namespace

// One shared static body at a parent object's pose.
struct StaticGroup {
    const GameObject* owner = nullptr;
    b2Body* body = nullptr;
    std::uint64_t stamp = 0;
    std::uint64_t serial = 0;  // creation order: groups sync in it
    std::vector<Collider2D*> members;
    MoveWatch watch;  // on the owner's transform
};

// --- what moved ------------------------------------------------------------------

void MoveWatch::Start(PhysicsWorld& physics, const Transform& transform, Kind kind, void* target) {
    Stop();
    m_physics = &physics;
    m_transform = &transform;
    m_kind = kind;
    m_target = target;
    transform.AddListener(*this);
}

void MoveWatch::Stop() {
    if (m_transform) m_transform->RemoveListener(*this);
    m_transform = nullptr;
    if (m_queued && m_physics) std::erase(m_physics->m_moved, this);
    m_queued = false;
    m_physics = nullptr;
}

void MoveWatch::Queue() {
    if (m_queued || !m_physics) return;
    m_queued = true;
    m_physics->m_moved.push_back(this);
}

// --- Box2D callbacks -----------------------------------------------------------

class PhysicsWorld::Listener final : public b2ContactListener, public b2ContactFilter {
public:
    Listener(ContactTracker& contacts, const PhysicsLayers& layers)
        : m_contacts(contacts), m_layers(layers) {}
    // The layer collision matrix, asked when Box2D pairs two fixtures up.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        if (!ca || !cb) return false;
        return LayerMask(m_layers.CollisionMask(ca->m_link.layer)).Contains(cb->m_link.layer);
    }
    void BeginContact(b2Contact* contact) override { m_contacts.RecordBegin(*contact); }
    void PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) override {
        if (IsKinematic(*contact->GetFixtureA()->GetBody()) ||
            IsKinematic(*contact->GetFixtureB()->GetBody()))
            contact->SetEnabled(false);  // the contact is reported, nothing is pushed
    }

private:
    static bool IsKinematic(const b2Body& body) {
        const auto* rb =
            reinterpret_cast<const Rigidbody2D*>(const_cast<b2Body&>(body).GetUserData().pointer);
        return rb && rb->m_link.appliedType == RigidbodyType2D::Kinematic;
    }
    ContactTracker& m_contacts;
    const PhysicsLayers& m_layers;
};

// Maps a collider's pieces from its object's frame onto its body as fixtures,
// dropping pieces Box2D could not simulate.
class PhysicsWorld::FixtureBuilder final : public ShapeSink {
public:
    // Onto `query`'s pieces when it is given, else onto `body` as fixtures.
    FixtureBuilder(b2Body* body, QueryBody* query, const b2Transform& toBody, Collider2D& collider)
        : m_body(body), m_query(query), m_toBody(toBody), m_collider(collider) {}

    void AddCircle(Vec2 center, float radius) override {
        if (!(radius >= 0.001f) || !std::isfinite(radius) || !Finite(center)) {
            ++m_dropped;
            return;
        }
        b2CircleShape shape;
        shape.m_p = b2Mul(m_toBody, ToB2(center));
        shape.m_radius = radius;
        Create(shape);
    }

    void AddConvex(const Vec2* points, int count) override {
        if (count < 3 || count > kMaxPolygonVertices) {
            ++m_dropped;
            return;
        }
        Vec2 mapped[kMaxPolygonVertices];
        for (int i = 0; i < count; ++i) {
            if (!Finite(points[i])) {
                ++m_dropped;
                return;
            }
            mapped[i] = FromB2(b2Mul(m_toBody, ToB2(points[i])));
        }
        // Most pieces (boxes) already are their own hull: ordered in place
        // as the hull would be, they skip its sort and its copies.
        std::vector<Vec2> general;
        std::span<const Vec2> hull;
        if (PolygonDecomposition::OrderAsHull(mapped, count, kWeld)) {
            hull = {mapped, static_cast<size_t>(count)};
        } else {
            general = PolygonDecomposition::ConvexHull(std::vector<Vec2>(mapped, mapped + count), kWeld);
            hull = general;
        }
        if (hull.size() < 3 || PolygonDecomposition::DoubleSignedArea(hull) * 0.5f < kMinPieceArea) {
            ++m_dropped;
            return;
        }
        b2Vec2 vertices[b2_maxPolygonVertices];
        const int n = std::min(static_cast<int>(hull.size()), b2_maxPolygonVertices);
        for (int i = 0; i < n; ++i) vertices[i] = ToB2(hull[static_cast<size_t>(i)]);
        b2PolygonShape shape;
        shape.Set(vertices, n);
        Create(shape);
    }

    void Problem(std::string_view what) override {
        if (!m_problem.empty()) m_problem += "; ";
        m_problem += what;
    }

    const std::string& problem() const { return m_problem; }
    int dropped() const { return m_dropped; }

private:
    void Create(const b2Shape& shape) {
        if (m_query) {
            // The tree's proxies point into the pieces: they are made once
            // the whole collider is built (InsertPieces).
            QueryPiece& piece = m_query->pieces.emplace_back();
            piece.owner = m_query;
            piece.isCircle = shape.GetType() == b2Shape::e_circle;
            if (piece.isCircle)
                piece.circle = static_cast<const b2CircleShape&>(shape);
            else
                piece.polygon = static_cast<const b2PolygonShape&>(shape);
            return;
        }
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1.0f;  // the body's mass is set from Rigidbody2D::mass afterwards
        def.friction = 0.4f;
        def.restitution = 0.0f;
        def.isSensor = m_collider.isTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&m_collider);
        m_collider.m_link.fixtures.push_back(m_body->CreateFixture(&def));
    }

    b2Body* m_body;
    QueryBody* m_query;
    b2Transform m_toBody;
    Collider2D& m_collider;
    std::string m_problem;
    int m_dropped = 0;
};

// --- construction --------------------------------------------------------------

PhysicsWorld::PhysicsWorld(PhysicsLayers layers, PhysicsSettings settings)
    : m_layers(std::move(layers)),
      m_settings(settings),
      m_contacts(std::make_unique<ContactTracker>()),
      m_listener(std::make_unique<Listener>(*m_contacts, m_layers)),
      m_world(std::make_unique<b2World>(ToB2(settings.gravity))),
      m_queryTree(std::make_unique<b2DynamicTree>()) {
    m_world->SetAllowSleeping(false);
    m_world->SetContactListener(m_listener.get());
    m_world->SetContactFilter(m_listener.get());
    m_scratch.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive us (a world torn down service-first) must not
    // reach back into a freed simulation.
    for (auto& g : m_groups) g->watch.Stop();
    for (Rigidbody2D* rb : m_bodies) rb->m_link.watch.Stop();
    for (Collider2D* c : m_colliders) c->m_link.watch.Stop();
    for (Collider2D* c : m_colliders) {
        c->m_link.physics = nullptr;
        c->m_link.body = nullptr;
        c->m_link.rigidbody = nullptr;
        c->m_link.group = nullptr;
        c->m_link.fixtures.clear();
        delete c->m_link.query;
        c->m_link.query = nullptr;
    }
    for (Rigidbody2D* rb : m_bodies) {
        rb->m_link.physics = nullptr;
        rb->m_link.body = nullptr;
        rb->m_link.colliders.clear();
    }
    m_world.reset();
}

int PhysicsWorld::simulationBodyCount() const {
    return m_world->GetBodyCount();
}

int PhysicsWorld::touchingPairCount() const {
    return m_contacts->touchingCount();
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return a.m_link.physics == this && b.m_link.physics == this && m_contacts->IsTouching(a, b);
}

// --- registration --------------------------------------------------------------

void PhysicsWorld::RegisterCollider(Collider2D& c) {
    if (c.m_link.physics) return;
    c.m_link.physics = this;
    c.m_link.id = m_nextId++;
    c.m_link.index = static_cast<int>(m_colliders.size());
    m_colliders.push_back(&c);
    c.m_link.watch.Start(*this, c.transform(), MoveWatch::Kind::Collider, &c);
    m_fresh.push_back(&c);
    c.m_link.fresh = true;
    c.m_link.placedAlone = false;
    Attach(c);
}

void PhysicsWorld::UnregisterCollider(Collider2D& c) {
    if (c.m_link.physics != this) return;
    m_contacts->RemoveCollider(c, true);  // while attached: exits carry its body's velocity
    if (c.m_link.query && !c.IsDestroyPending()) {
        // Switched off: keep the pieces for switching back on (ReuseParked).
        QueryBody* query = std::exchange(c.m_link.query, nullptr);
        RemovePieces(*query);
        query->stamp = c.m_link.stamp;
        delete c.m_link.parked;
        c.m_link.parked = query;
    }
    Detach(c);
    RemoveFromList(c);
    c.m_link.physics = nullptr;
    if (!m_deferDelivery) m_contacts->Deliver();
}

void PhysicsWorld::ForgetCollider(Collider2D& c) {
    if (c.m_link.physics != this) return;
    m_contacts->RemoveCollider(c, false);
    Detach(c);
    RemoveFromList(c);
    c.m_link.physics = nullptr;
}

void PhysicsWorld::RemoveFromList(Collider2D& c) {
    std::erase(m_fresh, &c);
    if (c.m_link.edited) std::erase(m_edited, &c);
    c.m_link.edited = false;
    c.m_link.watch.Stop();
    const auto i = static_cast<size_t>(c.m_link.index);
    if (i < m_colliders.size() && m_colliders[i] == &c) {
        m_colliders[i] = m_colliders.back();
        m_colliders[i]->m_link.index = static_cast<int>(i);
        m_colliders.pop_back();
    }
    c.m_link.index = -1;
}

void PhysicsWorld::RemoveFromList(Rigidbody2D& rb) {
    rb.m_link.watch.Stop();
    const auto i = static_cast<size_t>(rb.m_link.index);
    if (i < m_bodies.size() && m_bodies[i] == &rb) {
        m_bodies[i] = m_bodies.back();
        m_bodies[i]->m_link.index = static_cast<int>(i);
        m_bodies.pop_back();
    }
    rb.m_link.index = -1;
}

void PhysicsWorld::RegisterBody(Rigidbody2D& rb) {
    if (rb.m_link.physics) return;
    auto& link = rb.m_link;
    Pose pose = PoseOf(rb.transform());
    if (!pose.valid) {
        Log::Warningf("Rigidbody2D on '{}': its position is not usable; the body starts at the origin",
                      rb.gameObject().name());
        link.warnedPose = true;
        pose = Pose{};
    }
    b2BodyDef def;
    def.type = BoxTypeOf(rb.bodyType);
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.allowSleep = false;
    def.fixedRotation = rb.freezeRotation;
    def.gravityScale = rb.bodyType == RigidbodyType2D::Kinematic ? 0.0f : rb.gravityScale;
    def.linearVelocity = ToB2(rb.m_velocity);
    def.angularVelocity = rb.m_angularVelocity * kDeg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    link.body = m_world->CreateBody(&def);
    link.physics = this;
    link.index = static_cast<int>(m_bodies.size());
    m_bodies.push_back(&rb);
    link.watch.Start(*this, rb.transform(), MoveWatch::Kind::Body, &rb);
    link.stamp = rb.transform().changeStamp();
    link.syncedPosition = pose.position;
    link.syncedAngle = pose.angle;
    link.appliedType = rb.bodyType;
    link.appliedGravityScale = def.gravityScale;
    link.appliedFreeze = rb.freezeRotation;
    link.appliedMass = rb.mass;
    ApplyMass(rb);

    // Colliders at or below this object now move with this body.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
        if (c->m_link.physics == this && c->m_link.rigidbody != &rb &&
            FindRigidbody(c->gameObject()) == &rb) {
            Detach(*c);
            Attach(*c);
        }
    }
}

void PhysicsWorld::UnregisterBody(Rigidbody2D& rb) {
    if (rb.m_link.physics != this) return;
    auto& link = rb.m_link;
    // The velocity survives a switch-off.
    rb.m_velocity = FromB2(link.body->GetLinearVelocity());
    rb.m_angularVelocity = link.body->GetAngularVelocity() * kRad2Deg;
    const std::vector<Collider2D*> colliders = link.colliders;
    for (Collider2D* c : colliders) Detach(*c);
    m_world->DestroyBody(link.body);
    link.body = nullptr;
    RemoveFromList(rb);
    link.physics = nullptr;
    // The colliders move on to the next body up, or become static. Ones that
    // are being destroyed wait: the next sync removes them.
    for (Collider2D* c : colliders) {
        if (!c->IsDestroyPending()) Attach(*c);
    }
}

void PhysicsWorld::ForgetBody(Rigidbody2D& rb) {
    if (rb.m_link.physics != this) return;
    auto& link = rb.m_link;
    const std::vector<Collider2D*> colliders = link.colliders;
    for (Collider2D* c : colliders) Detach(*c);  // re-attached lazily if they live on
    m_world->DestroyBody(link.body);
    link.body = nullptr;
    RemoveFromList(rb);
    link.physics = nullptr;
}

Rigidbody2D* PhysicsWorld::FindRigidbody(const GameObject& object) const {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* rb = TypeCast<Rigidbody2D>(component.get());
            if (rb && rb->m_link.physics == this) return rb;
        }
    }
    return nullptr;
}

// --- attaching colliders to bodies ----------------------------------------------

void PhysicsWorld::Attach(Collider2D& c) {
    auto& link = c.m_link;
    const Transform& t = c.transform();
    const Pose pose = PoseOf(t);
    if (!pose.valid) {
        if (!link.warnedPose) {
            link.warnedPose = true;
            Log::Warningf(
                "{} on '{}': its position, rotation or scale is not usable; the collider waits until it is",
                c.TypeName(), c.gameObject().name());
        }
        return;
    }
    link.warnedPose = false;
    Rigidbody2D* rb = FindRigidbody(c.gameObject());
    // Shapes are placed relative to the body, so the body must stand where
    // its object is now, not where the last sync left it.
    if (rb) {
        SyncBody(*rb);
        link.body = rb->m_link.body;
        link.ownsBody = false;
        link.rigidbody = rb;
        rb->m_link.colliders.push_back(&c);
    } else if (StaticGroup* group = GroupOwnerFor(c) ? GroupFor(*GroupOwnerFor(c)) : nullptr) {
        SyncGroup(*group);
        link.body = group->body;
        link.ownsBody = false;
        link.rigidbody = nullptr;
        link.group = group;
        group->members.push_back(&c);
    } else if (IsQueryOnly(c.gameObject().layer())) {
        link.body = nullptr;  // placed by its query body alone
        link.ownsBody = false;
        link.rigidbody = nullptr;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.angle;
        link.body = m_world->CreateBody(&def);
        link.ownsBody = true;
        link.rigidbody = nullptr;
    }
    link.stamp = t.changeStamp();
    if (!rb && IsQueryOnly(c.gameObject().layer())) {
        if (ReuseParked(c)) return;
        link.query = new QueryBody;
        link.query->collider = &c;
        // Where a body of its own would stand; in a group, the group's body.
        if (!link.group) link.query->xf.Set(ToB2(pose.position), pose.angle);
    }
    BuildFixtures(c);
    if (rb) ApplyMass(*rb);
}

bool PhysicsWorld::ReuseParked(Collider2D& c) {
    auto& link = c.m_link;
    QueryBody* parked = std::exchange(link.parked, nullptr);
    if (!parked) return false;
    const Pose pose = PoseOf(c.transform());
    b2Transform xf;
    if (link.group)
        xf = link.body->GetTransform();
    else
        xf.Set(ToB2(pose.position), pose.angle);
    // A build now would make the very same pieces from the very same inputs.
    const bool same = parked->clean && parked->stamp == c.transform().changeStamp() &&
                      parked->groupOwner == (link.group ? link.group->owner : nullptr) &&
                      SameBits(xf, parked->xf) && !c.ShapeChanged() &&
                      Collider2D::Same(c.offset(), link.builtOffset) && pose.scale == link.builtScale &&
                      c.gameObject().layer() == link.layer && link.matrixVersion == m_layers.version();
    if (!same) {
        delete parked;
        return false;
    }
    parked->sensor = c.isTrigger();
    link.trigger = c.isTrigger();
    link.query = parked;
    InsertPieces(*parked);
    return true;
}

bool PhysicsWorld::IsQueryOnly(int layer) {
    if (m_queryOnlyVersion != m_layers.version()) {
        std::uint32_t paired = 0;  // layers some layer collides with
        for (int l = 0; l < PhysicsLayers::kCount; ++l) paired |= m_layers.CollisionMask(l);
        m_queryOnlyLayers = 0;
        for (int l = 0; l < PhysicsLayers::kCount; ++l) {
            if (m_layers.CollisionMask(l) == 0 && (paired & (1u << l)) == 0) m_queryOnlyLayers |= 1u << l;
        }
        m_queryOnlyVersion = m_layers.version();
    }
    return layer >= 0 && layer < PhysicsLayers::kCount && ((m_queryOnlyLayers >> layer) & 1u) != 0;
}

void PhysicsWorld::InsertPieces(QueryBody& q) {
    for (QueryPiece& piece : q.pieces) {
        b2AABB box;
        piece.shape().ComputeAABB(&box, q.xf, 0);
        piece.fat = box;
        piece.proxy = m_queryTree->CreateProxy(box, &piece);
    }
}

void PhysicsWorld::RemovePieces(QueryBody& q) {
    for (QueryPiece& piece : q.pieces) {
        if (piece.proxy >= 0) m_queryTree->DestroyProxy(piece.proxy);
        piece.proxy = -1;
    }
}

void PhysicsWorld::MovePieces(QueryBody& q, const b2Transform& xf) {
    const b2Vec2 step = xf.p - q.xf.p;
    q.xf = xf;
    // Margin for a piece on the move: several times its last step, so
    // something going to and fro is re-filed in the tree now and then rather
    // than at every few steps. Queries test shapes exactly, so a wide box
    // costs only a candidate more.
    const float margin =
        std::min(kMaxTreeMargin, kTreeMarginSteps * std::max(std::fabs(step.x), std::fabs(step.y)));
    for (QueryPiece& piece : q.pieces) {
        if (piece.proxy < 0) continue;
        b2AABB box;
        piece.shape().ComputeAABB(&box, xf, 0);
        if (piece.fat.Contains(box)) continue;
        piece.fat.lowerBound = box.lowerBound - b2Vec2(margin, margin);
        piece.fat.upperBound = box.upperBound + b2Vec2(margin, margin);
        m_queryTree->MoveProxy(piece.proxy, piece.fat, b2Vec2_zero);
    }
}

void PhysicsWorld::Detach(Collider2D& c) {
    auto& link = c.m_link;
    if (link.body) {
        if (link.ownsBody) {
            m_world->DestroyBody(link.body);
        } else {
            for (b2Fixture* f : link.fixtures) link.body->DestroyFixture(f);
        }
    }
    link.fixtures.clear();
    if (link.query) {
        RemovePieces(*link.query);
        delete link.query;
        link.query = nullptr;
    }
    if (Rigidbody2D* rb = link.rigidbody) {
        std::erase(rb->m_link.colliders, &c);
        if (rb->m_link.body) ApplyMass(*rb);
    }
    LeaveGroup(c);
    link.body = nullptr;
    link.ownsBody = false;
    link.rigidbody = nullptr;
    link.watch.Queue();  // the next sync attaches it again
}

const GameObject* PhysicsWorld::GroupOwnerFor(const Collider2D& c) const {
    if (c.m_link.placedAlone) return nullptr;
    const Transform* parent = c.transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

StaticGroup* PhysicsWorld::GroupFor(const GameObject& owner) {
    if (auto it = m_groupOf.find(&owner); it != m_groupOf.end()) return it->second;
    const Pose pose = PoseOf(owner.transform());
    if (!pose.valid) return nullptr;  // its colliders get bodies of their own
    auto group = std::make_unique<StaticGroup>();
    group->owner = &owner;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    group->body = m_world->CreateBody(&def);
    group->stamp = owner.transform().changeStamp();
    group->serial = m_nextGroupSerial++;
    group->watch.Start(*this, owner.transform(), MoveWatch::Kind::Group, group.get());
    m_groupOf.emplace(&owner, group.get());
    m_groups.push_back(std::move(group));
    return m_groups.back().get();
}

void PhysicsWorld::LeaveGroup(Collider2D& c) {
    StaticGroup* group = c.m_link.group;
    if (!group) return;
    c.m_link.group = nullptr;
    std::erase(group->members, &c);
    if (!group->members.empty()) return;
    m_world->DestroyBody(group->body);
    m_groupOf.erase(group->owner);
    std::erase_if(m_groups, [group](const auto& g) { return g.get() == group; });
}

void PhysicsWorld::SyncGroup(StaticGroup& g) {
    const Transform& t = g.owner->transform();
    if (t.changeStamp() == g.stamp) return;
    g.stamp = t.changeStamp();
    const Pose pose = PoseOf(t);
    if (!pose.valid) return;  // members notice their own pose and wait
    const b2Transform& xf = g.body->GetTransform();
    if (FromB2(xf.p) != pose.position || xf.q.GetAngle() != pose.angle) {
        g.body->SetTransform(ToB2(pose.position), pose.angle);
        MoveGroupPieces(g);
    }
}

void PhysicsWorld::MoveGroupPieces(StaticGroup& g) {
    for (Collider2D* c : g.members) {
        if (c->m_link.query) MovePieces(*c->m_link.query, g.body->GetTransform());
    }
}

void PhysicsWorld::OnObjectFreed(World& /*world*/, GameObject& object) {
    // Members normally leave before their parent goes; any still here move on.
    auto it = m_groupOf.find(&object);
    if (it == m_groupOf.end()) return;
    const std::vector<Collider2D*> members = it->second->members;  // the group goes with its last member
    for (Collider2D* c : members) Detach(*c);
}

void PhysicsWorld::BuildFixtures(Collider2D& c) {
    auto& link = c.m_link;
    for (b2Fixture* f : link.fixtures) link.body->DestroyFixture(f);
    link.fixtures.clear();
    if (link.query) {
        RemovePieces(*link.query);
        link.query->pieces.clear();
    }

    const Pose pose = PoseOf(c.transform());
    b2Transform toBody;
    toBody.SetIdentity();
    if (link.group || (link.rigidbody && &link.rigidbody->gameObject() != &c.gameObject())) {
        // On a parent's body: its frame relative to the body's.
        b2Transform own;
        own.Set(ToB2(pose.position), pose.angle);
        toBody = b2MulT(link.body->GetTransform(), own);
    }
    link.relPosition = FromB2(toBody.p);
    link.relAngle = toBody.q.GetAngle();
    link.builtScale = pose.scale;
    link.builtOffset = c.offset();
    link.trigger = c.isTrigger();
    link.layer = c.gameObject().layer();
    link.matrixVersion = m_layers.version();
    c.SnapshotShape();

    if (QueryBody* q = link.query) {
        if (link.group) q->xf = link.body->GetTransform();
        q->sensor = c.isTrigger();
        q->groupOwner = link.group ? link.group->owner : nullptr;
    }
    FixtureBuilder builder(link.body, link.query, toBody, c);
    c.BuildShapes(builder, pose.scale);
    if (QueryBody* q = link.query) {
        InsertPieces(*q);
        q->clean = builder.problem().empty() && builder.dropped() == 0;
    }

    if (!builder.problem().empty() || builder.dropped() > 0) {
        std::string what = builder.problem();
        if (builder.dropped() > 0) {
            if (!what.empty()) what += "; ";
            what += fmt::format("{} piece(s) too small or degenerate to simulate", builder.dropped());
        }
        if (link.fixtures.empty())
            Log::Warningf("{} on '{}': {}; the collider takes no part in physics", c.TypeName(),
                          c.gameObject().name(), what);
        else
            Log::Warningf("{} on '{}': {}", c.TypeName(), c.gameObject().name(), what);
    }
}

void PhysicsWorld::ApplyFilter(Collider2D& c) {
    c.m_link.layer = c.gameObject().layer();
    c.m_link.matrixVersion = m_layers.version();
    // Box2D asks ShouldCollide again for the fixtures' contacts at the next
    // step; re-placing the body where it is makes that step also look for
    // pairs the new layer allows, so the change counts at once.
    for (b2Fixture* f : c.m_link.fixtures) f->Refilter();
    if (c.m_link.body && !c.m_link.fixtures.empty()) {
        c.m_link.body->SetTransform(c.m_link.body->GetPosition(), c.m_link.body->GetAngle());
        if (c.m_link.group) MoveGroupPieces(*c.m_link.group);  // the shared body's rotation may round anew
    }
}

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
    auto& link = rb.m_link;
    b2Body& body = *link.body;
    if (rb.bodyType != link.appliedType) {
        body.SetType(BoxTypeOf(rb.bodyType));
        link.appliedType = rb.bodyType;
        ApplyMass(rb);
    }
    float gravity = rb.bodyType == RigidbodyType2D::Kinematic ? 0.0f : rb.gravityScale;
    if (!std::isfinite(gravity)) gravity = link.appliedGravityScale;
    if (gravity != link.appliedGravityScale) {
        body.SetGravityScale(gravity);
        link.appliedGravityScale = gravity;
    }
    if (rb.freezeRotation != link.appliedFreeze) {
        body.SetFixedRotation(rb.freezeRotation);
        link.appliedFreeze = rb.freezeRotation;
    }
    if (rb.mass != link.appliedMass) {
        link.appliedMass = rb.mass;
        ApplyMass(rb);
    }
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body& body = *rb.m_link.body;
    if (body.GetType() != b2_dynamicBody) return;
    body.ResetMassData();
    const float mass = rb.m_link.appliedMass;
    if (!(mass > 0.0f) || !std::isfinite(mass)) return;  // keeps the colliders' own (density 1) mass
    b2MassData data;
    body.GetMassData(&data);
    if (data.mass <= 0.0f) return;
    const float k = mass / data.mass;
    data.mass = mass;
    data.I *= k;
    body.SetMassData(&data);
}

// --- synchronisation -------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    Sync(SyncMode::Full);
}

void PhysicsWorld::Sync(SyncMode mode) {
    // Nothing moved and nothing new: the simulation already is where the
    // objects are (the usual case for all but the first query of a step).
    if (mode == SyncMode::Query && m_moved.empty() && m_fresh.empty()) return;
    const bool wasDeferring = m_deferDelivery;
    m_deferDelivery = true;
    if (mode == SyncMode::Step) {
        // What is being destroyed leaves first, so nothing below syncs it.
        for (size_t i = 0; i < m_bodies.size();) {
            if (m_bodies[i]->IsDestroyPending())
                UnregisterBody(*m_bodies[i]);  // the list shrank: slot i holds another body now
            else
                ++i;
        }
        for (size_t i = 0; i < m_colliders.size();) {
            if (m_colliders[i]->IsDestroyPending())
                UnregisterCollider(*m_colliders[i]);
            else
                ++i;
        }
    }
    SyncQueue(mode);
    const bool layersChanged = mode != SyncMode::Query && LayersChanged();
    if (mode == SyncMode::Full || layersChanged) {
        // A layer or the matrix changed (rare): every collider's filter and
        // home are looked at.
        for (Collider2D* c : m_colliders) SyncCollider(*c, mode);
    } else if (mode == SyncMode::Step) {
        // Only what could differ from its simulation: registered, moved or
        // with a shape field set since the last step; in registration order,
        // as a pass over every collider would meet them.
        m_stepColliders.clear();
        m_stepColliders.insert(m_stepColliders.end(), m_fresh.begin(), m_fresh.end());
        m_stepColliders.insert(m_stepColliders.end(), m_syncColliders.begin(), m_syncColliders.end());
        m_stepColliders.insert(m_stepColliders.end(), m_edited.begin(), m_edited.end());
        std::sort(m_stepColliders.begin(), m_stepColliders.end(),
                  [](const Collider2D* a, const Collider2D* b) { return a->m_link.index < b->m_link.index; });
        m_stepColliders.erase(std::unique(m_stepColliders.begin(), m_stepColliders.end()),
                              m_stepColliders.end());
        for (Collider2D* c : m_stepColliders) SyncCollider(*c, mode);
    }
    if (mode != SyncMode::Query) {
        for (Collider2D* c : m_edited) c->m_link.edited = false;
        m_edited.clear();
    }
    if (mode == SyncMode::Step) {
        for (Collider2D* c : m_fresh) c->m_link.fresh = false;
        m_fresh.clear();
    }
    m_deferDelivery = wasDeferring;
}

bool PhysicsWorld::LayersChanged() {
    const std::uint64_t stamp = m_colliders.empty() ? 0 : m_colliders.front()->world().layerStamp();
    if (stamp == m_stepLayerStamp && m_layers.version() == m_stepMatrixVersion) return false;
    m_stepLayerStamp = stamp;
    m_stepMatrixVersion = m_layers.version();
    return true;
}

void PhysicsWorld::MarkEdited(Collider2D& c) {
    if (c.m_link.edited) return;
    c.m_link.edited = true;
    m_edited.push_back(&c);
}

void PhysicsWorld::SyncQueue(SyncMode mode) {
    m_syncing.clear();
    m_syncing.swap(m_moved);
    m_syncBodies.clear();
    m_syncGroups.clear();
    m_syncColliders.clear();
    for (MoveWatch* w : m_syncing) {
        w->m_queued = false;
        switch (w->kind()) {
            case MoveWatch::Kind::Body:
                m_syncBodies.push_back(static_cast<Rigidbody2D*>(w->target()));
                break;
            case MoveWatch::Kind::Group:
                m_syncGroups.push_back(static_cast<StaticGroup*>(w->target()));
                break;
            case MoveWatch::Kind::Collider:
                m_syncColliders.push_back(static_cast<Collider2D*>(w->target()));
                break;
        }
    }
    m_syncing.clear();
    // Bodies first (colliders are placed relative to them), then the shared
    // static bodies, then the colliders; each in registration order, as a
    // pass over every one of them would meet them.
    if (mode == SyncMode::Query) {
        std::sort(m_syncBodies.begin(), m_syncBodies.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
            return a->m_link.index < b->m_link.index;
        });
        for (Rigidbody2D* rb : m_syncBodies) SyncBody(*rb);
    } else {
        // Body settings are plain fields too; bodies are few.
        for (Rigidbody2D* rb : m_bodies) SyncBody(*rb);
    }
    std::sort(m_syncGroups.begin(), m_syncGroups.end(),
              [](const StaticGroup* a, const StaticGroup* b) { return a->serial < b->serial; });
    for (StaticGroup* g : m_syncGroups) SyncGroup(*g);
    if (mode != SyncMode::Query) return;  // the caller passes over every collider
    for (Collider2D* c : m_fresh) SyncCollider(*c, SyncMode::Full);
    std::sort(m_syncColliders.begin(), m_syncColliders.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->m_link.index < b->m_link.index; });
    for (Collider2D* c : m_syncColliders) SyncCollider(*c, mode);
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    auto& link = rb.m_link;
    ApplyBodySettings(rb);
    const Transform& t = rb.transform();
    if (t.changeStamp() == link.stamp) return;
    link.stamp = t.changeStamp();
    const Pose pose = PoseOf(t);
    if (!pose.valid) {
        if (!link.warnedPose) {
            link.warnedPose = true;
            Log::Warningf(
                "Rigidbody2D on '{}': its position or rotation is not usable; the body stays where it was",
                rb.gameObject().name());
        }
        return;
    }
    link.warnedPose = false;
    if (pose.position != link.syncedPosition || pose.angle != link.syncedAngle) {
        link.body->SetTransform(ToB2(pose.position), pose.angle);
        link.syncedPosition = pose.position;
        link.syncedAngle = pose.angle;
    }
}

void PhysicsWorld::SyncCollider(Collider2D& c, SyncMode mode) {
    auto& link = c.m_link;
    if (!link.body && !link.query) {
        Attach(c);
        return;
    }
    const Transform& t = c.transform();
    bool rebuild =
        mode != SyncMode::Query && (c.ShapeChanged() || !Collider2D::Same(c.offset(), link.builtOffset));
    if (t.changeStamp() != link.stamp) {
        link.stamp = t.changeStamp();
        // Looking up the body owner walks the ancestors' components; only
        // redo it when some parent/child link in the world has changed.
        const std::uint64_t hierarchy = c.world().hierarchyStamp();
        if (link.hierarchyStamp != hierarchy) {
            Rigidbody2D* rb = FindRigidbody(c.gameObject());
            const GameObject* owner = rb ? nullptr : GroupOwnerFor(c);
            if (rb != link.rigidbody || owner != (link.group ? link.group->owner : nullptr)) {
                Detach(c);  // reparented under or away from a body or its parent's group
                Attach(c);
                return;
            }
            link.hierarchyStamp = hierarchy;
        }
        const Pose pose = PoseOf(t);
        if (!pose.valid) {
            if (!link.warnedPose) {
                link.warnedPose = true;
                Log::Warningf(
                    "{} on '{}': its position, rotation or scale is not usable; the collider stays where it "
                    "was",
                    c.TypeName(), c.gameObject().name());
            }
            return;
        }
        link.warnedPose = false;
        if (pose.scale != link.builtScale) rebuild = true;
        if (link.ownsBody) {
            const b2Transform& xf = link.body->GetTransform();
            if (FromB2(xf.p) != pose.position || xf.q.GetAngle() != pose.angle)
                link.body->SetTransform(ToB2(pose.position), pose.angle);
        } else if (link.query && !link.group) {
            const b2Transform& xf = link.query->xf;
            if (FromB2(xf.p) != pose.position || xf.q.GetAngle() != pose.angle) {
                b2Transform moved;
                moved.Set(ToB2(pose.position), pose.angle);
                MovePieces(*link.query, moved);
            }
        } else if (link.group || (link.rigidbody && &link.rigidbody->gameObject() != &c.gameObject())) {
            b2Transform own;
            own.Set(ToB2(pose.position), pose.angle);
            const b2Transform rel = b2MulT(link.body->GetTransform(), own);
            const bool moved = std::fabs(rel.p.x - link.relPosition.x) > kRelativeSlop ||
                               std::fabs(rel.p.y - link.relPosition.y) > kRelativeSlop ||
                               std::fabs(rel.q.GetAngle() - link.relAngle) > kAngleSlop;
            if (moved && link.group && !link.fresh) {
                // Moving within its parent (a moving platform): re-placing a
                // shared fixture at every move would cost more than a body.
                Detach(c);
                link.placedAlone = true;
                Attach(c);
                return;
            }
            if (moved) rebuild = true;
        }
    }
    if (rebuild) {
        BuildFixtures(c);
        if (link.rigidbody) ApplyMass(*link.rigidbody);
        return;  // the build applied the trigger flag and the filter
    }
    if (mode == SyncMode::Query) return;
    if (c.isTrigger() != link.trigger) {
        for (b2Fixture* f : link.fixtures) f->SetSensor(c.isTrigger());
        if (link.query) link.query->sensor = c.isTrigger();
        link.trigger = c.isTrigger();
    }
    if (c.gameObject().layer() != link.layer || m_layers.version() != link.matrixVersion) {
        // Onto or off a query-only layer: the collider changes homes.
        if ((!link.rigidbody && IsQueryOnly(c.gameObject().layer())) != (link.query != nullptr)) {
            Detach(c);
            Attach(c);
            return;
        }
        ApplyFilter(c);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : m_bodies) {
        auto& link = rb->m_link;
        if (link.body->GetType() == b2_staticBody) continue;
        const Vec2 p = FromB2(link.body->GetPosition());
        const float angle = link.body->GetAngle();
        if (p == link.syncedPosition && angle == link.syncedAngle) continue;
        Transform& t = rb->transform();
        t.SetPosition({p.x, p.y, t.position().z});
        if (angle != link.syncedAngle) t.SetRotation(angle * kRad2Deg);
        link.syncedPosition = p;
        link.syncedAngle = angle;
        link.stamp = t.changeStamp();
    }
}

// --- stepping ----------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(World& /*world*/, float step) {
    if (!(step >= 0.0f) || !std::isfinite(step)) {
        Log::Warningf("Physics step of {} s is not usable; stepping 0 s (contacts only)", step);
        step = 0.0f;
    }
    m_deferDelivery = true;
    Sync(SyncMode::Step);
    m_deferDelivery = false;
    m_world->SetGravity(ToB2(m_settings.gravity));
    m_world->Step(step, std::max(1, m_settings.velocityIterations),
                  std::max(1, m_settings.positionIterations));
    WriteBack();
    m_contacts->AfterStep(*m_world);
    m_contacts->Deliver();
}

// --- queries -------------------------------------------------------------------------

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                  LayerMask mask) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
        Log::Warningf("Raycast from ({}, {}) along ({}, {}) over {}: not a usable ray", origin.x, origin.y,
                      direction.x, direction.y, distance);
        return std::nullopt;
    }
    const float length = direction.Length();
    if (length < 1e-9f) {
        Log::Warningf("Raycast from ({}, {}) has no direction", origin.x, origin.y);
        return std::nullopt;
    }
    if (distance <= 0.0f) return std::nullopt;
    const Vec2 dir = direction / length;
    const float reach = std::min(distance, kMaxRayLength);
    Sync(SyncMode::Query);

    const bool triggers = m_settings.queriesHitTriggers;
    if (m_settings.queriesStartInColliders) {
        Collider2D* inside = nullptr;
        const b2Vec2 p = ToB2(origin);
        b2AABB box;
        box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
        QueryBox(*m_world, *m_queryTree, box, [&](const Piece& piece) {
            if (!Accepts(piece, mask.value, triggers) || !piece.shape->TestPoint(*piece.xf, p)) return;
            Collider2D* c = piece.collider;
            if (!inside || c->m_link.id < inside->m_link.id) inside = c;
        });
        if (inside) return RaycastHit2D{origin, -dir, 0.0f, 0.0f, inside};
    }

    struct Callback final : b2RayCastCallback {
        std::uint32_t mask;
        bool triggers;
        Piece found;
        float fraction = 2.0f;
        std::uint32_t id = 0;
        b2Vec2 point, normal;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            return Report(PieceOf(f), p, n, fr);
        }
        float Report(const Piece& piece, const b2Vec2& p, const b2Vec2& n, float fr) {
            if (!Accepts(piece, mask, triggers)) return -1.0f;  // pass through
            const std::uint32_t cid = piece.collider->m_link.id;
            if (fr < fraction || (fr == fraction && cid < id)) {
                found = piece;
                fraction = fr;
                id = cid;
                point = p;
                normal = n;
            }
            return fr;  // keep looking only for nearer hits
        }
    } callback;
    callback.mask = mask.value;
    callback.triggers = triggers;
    const b2Vec2 p1 = ToB2(origin);
    const b2Vec2 p2 = ToB2(origin + dir * reach);
    m_world->RayCast(&callback, p1, p2);
    // The query tree, as Box2D's own ray cast walks its broad phase.
    struct TreeRay {
        const b2DynamicTree* tree;
        Callback* callback;
        float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
            const auto& piece = *static_cast<const QueryPiece*>(tree->GetUserData(proxy));
            b2RayCastOutput output;
            if (!piece.shape().RayCast(&output, input, piece.owner->xf, 0)) return input.maxFraction;
            const float fraction = output.fraction;
            const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            return callback->Report(PieceOf(piece), point, output.normal, fraction);
        }
    } treeRay{m_queryTree.get(), &callback};
    b2RayCastInput ray;
    ray.p1 = p1;
    ray.p2 = p2;
    ray.maxFraction = 1.0f;
    m_queryTree->RayCast(&treeRay, ray);
    if (!callback.found.collider) return std::nullopt;

    RaycastHit2D hit;
    hit.collider = callback.found.collider;
    hit.point = FromB2(callback.point);
    hit.normal = FromB2(callback.normal);
    // Over long rays the fraction's float precision costs millimetres (the
    // game casts 10,000 m down onto platforms): cast again over a short
    // stretch around the hit for an exact surface point.
    const float approx = callback.fraction * reach;
    const float back = std::min(approx, 1.0f);
    const Vec2 start = origin + dir * (approx - back);
    const float stretch = back + 1.0f;
    b2RayCastInput input;
    input.p1 = ToB2(start);
    input.p2 = ToB2(start + dir * stretch);
    input.maxFraction = 1.0f;
    b2RayCastOutput output;
    const Piece& piece = callback.found;
    for (int child = 0; child < piece.shape->GetChildCount(); ++child) {
        if (piece.shape->RayCast(&output, input, *piece.xf, child)) {
            hit.point = start + dir * (output.fraction * stretch);
            hit.normal = FromB2(output.normal);
            break;
        }
    }
    hit.distance = Vec2::Distance(origin, hit.point);
    hit.fraction = hit.distance / reach;
    return hit;
}

int PhysicsWorld::OverlapCircleNonAlloc(Vec2 point, float radius, Collider2D** results, int capacity,
                                        LayerMask mask) {
    if (capacity <= 0) return 0;
    if (!results) {
        Log::Warning("OverlapCircleNonAlloc: no result buffer given");
        return 0;
    }
    if (!Finite(point) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warningf("OverlapCircle at ({}, {}) with radius {}: not a usable circle", point.x, point.y,
                      radius);
        return 0;
    }
    if (radius == 0.0f) return 0;
    Sync(SyncMode::Query);
    m_scratch.clear();
    const b2Vec2 center = ToB2(point);
    b2AABB box;
    box.lowerBound = center - b2Vec2(radius, radius);
    box.upperBound = center + b2Vec2(radius, radius);
    QueryBox(*m_world, *m_queryTree, box, [&](const Piece& piece) {
        if (!Accepts(piece, mask.value, true)) return;
        const float d = DistanceToPiece(piece, center);
        if (d < radius) m_scratch.push_back({d, piece.collider});
    });
    // One entry per collider (its nearest piece), then nearest first.
    std::sort(m_scratch.begin(), m_scratch.end(), [](const Found& a, const Found& b) {
        if (a.collider != b.collider) return a.collider->m_link.id < b.collider->m_link.id;
        return a.distance < b.distance;
    });
    m_scratch.erase(std::unique(m_scratch.begin(), m_scratch.end(),
                                [](const Found& a, const Found& b) { return a.collider == b.collider; }),
                    m_scratch.end());
    std::sort(m_scratch.begin(), m_scratch.end(), [](const Found& a, const Found& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->m_link.id < b.collider->m_link.id;
    });
    const int count = std::min(capacity, static_cast<int>(m_scratch.size()));
    for (int i = 0; i < count; ++i) results[i] = m_scratch[static_cast<size_t>(i)].collider;
    return count;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 point, float radius, LayerMask mask) {
    Collider2D* found = nullptr;
    return OverlapCircleNonAlloc(point, radius, &found, 1, mask) > 0 ? found : nullptr;
}

Vec2 PhysicsWorld::ClosestPoint(const Collider2D& collider, Vec2 point) {
    if (!Finite(point)) {
        Log::Warningf("ClosestPoint to ({}, {}): not a usable point", point.x, point.y);
        return collider.transform().position().xy();
    }
    Sync(SyncMode::Query);
    if (collider.m_link.physics != this || !collider.isSimulated()) {
        Log::Warningf(
            "{} on '{}' is not in the physics simulation; its closest point is its object's position",
            collider.TypeName(), collider.gameObject().name());
        return collider.transform().position().xy();
    }
    const b2Vec2 p = ToB2(point);
    b2Vec2 best = p;
    float bestDist = -1.0f;
    const auto consider = [&](const Piece& piece) {
        bool inside = false;
        const b2Vec2 c = ClosestOnPiece(piece, p, inside);
        if (inside) return true;
        const float d = b2DistanceSquared(c, p);
        if (bestDist < 0.0f || d < bestDist) {
            bestDist = d;
            best = c;
        }
        return false;
    };
    for (const b2Fixture* f : collider.m_link.fixtures) {
        if (consider(PieceOf(f))) return point;
    }
    if (const QueryBody* q = collider.m_link.query) {
        for (const QueryPiece& piece : q->pieces) {
            if (consider(PieceOf(piece))) return point;
        }
    }
    return FromB2(best);
}

}  // namespace engine

#pragma once
// The 2D physics of one World: a Box2D 2.4 world behind Rigidbody2D and the
// colliders, the layer collision matrix, queries, and contact callbacks.
// Hosts and tests add it with world.AddService<PhysicsWorld>(layers).
//
// Each fixed step (World::Tick, or World::Simulate(step) at once):
//   1. every body and collider whose Transform, shape, trigger flag or layer
//      changed is brought up to date (so what was placed this step counts);
//   2. the Box2D step runs (no game code runs inside it);
//   3. bodies moved by the simulation write their pose to their Transform;
//   4. contacts that began or ended are delivered to every component of each
//      collider's object: OnTriggerEnter2D/Exit2D when either collider is a
//      trigger, else OnCollisionEnter2D/Exit2D.
// Transforms tell the physics when they change, so it keeps a list of what
// moved: a query syncs only that list (nothing at all when it is empty), and
// a step syncs that list and looks over the colliders' plain fields (size,
// offset, trigger flag, layer) and the bodies' settings.
// Queries bring transforms up to date first, so a ray cast right after moving,
// rotating, scaling or reparenting an object sees it where it now is, and they
// read each collider's layer as it is now. A collider added since the last
// step is seen with its fields as they are now; a later change of a
// collider's size, offset or trigger flag takes effect at the next step (call
// SyncTransforms() to make queries see it before that).
//
// Leaving the simulation (collider or body disabled, object deactivated or
// destroyed) ends the collider's contacts with exit callbacks to both sides:
// at once when it is switched off, at the next step when it is destroyed
// (World::Destroy), and at the latest when the destruction takes effect.
// Coming back starts contacts afresh. Colliders whose object is waiting for
// destruction are not reported by queries.
//
// Static colliders on a query-only layer (one the collision matrix pairs
// with nothing) are kept outside the Box2D world, in a tree of their own that
// every query also searches: moving them costs no pair finding, and switching
// one off and on again unchanged puts its pieces back rather than rebuilding
// them. Queries answer exactly as if they were fixtures.
//
// Bodies never sleep: objects are moved by setting positions and must keep
// reporting contacts.
//
// Static colliders (no Rigidbody2D above them) under a common parent share
// one Box2D body placed at the parent, so a level kit of many platforms is a
// single body that moves when the kit is placed. A collider that later moves
// within its parent (a moving platform) gets a body of its own from then on.
// Box2D walks every body several times per step, so this keeps the step's
// cost with the number of kits rather than the number of platforms.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MoveWatch.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;
class b2Fixture;
class b2DynamicTree;
struct b2Transform;

namespace engine {

class Collider2D;
class Rigidbody2D;
class ContactTracker;
class GameObject;
class Transform;
struct StaticGroup;
struct QueryBody;

class PhysicsWorld final : public Service {
public:
    // Longest ray cast, metres; longer requests are cut to it.
    static constexpr float kMaxRayLength = 1.0e6f;

    explicit PhysicsWorld(PhysicsLayers layers = PhysicsLayers(), PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsLayers& layers() { return m_layers; }
    const PhysicsLayers& layers() const { return m_layers; }
    PhysicsSettings& settings() { return m_settings; }
    const PhysicsSettings& settings() const { return m_settings; }

    void OnFixedStep(World& world, float step) override;
    void OnObjectFreed(World& world, GameObject& object) override;
    // Brings every body and collider fully up to date now: transforms, sizes,
    // offsets, trigger flags and layers.
    void SyncTransforms();
    // What every query does first: brings what moved since the last sync
    // into the simulation; returns at once when nothing did.
    void SyncMoved() { Sync(SyncMode::Query); }

    // The first collider on `mask` along the ray, or nothing.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = kMaxRayLength,
                                        LayerMask mask = LayerMask::Everything());
    // The collider on `mask` overlapping the circle nearest to its centre, or none.
    Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask mask = LayerMask::Everything());
    // Fills `results` with up to `capacity` colliders overlapping the circle,
    // nearest first (by distance from the centre to the collider, 0 when the
    // centre is inside; ties in registration order); returns how many.
    // Allocates nothing once warm.
    int OverlapCircleNonAlloc(Vec2 point, float radius, Collider2D** results, int capacity,
                              LayerMask mask = LayerMask::Everything());
    // The point of `collider` nearest to `point` (the point itself when inside).
    Vec2 ClosestPoint(const Collider2D& collider, Vec2 point);
    // Whether the two colliders were touching after the last step.
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    // Rigidbody2D bodies simulated; static bodies are not counted.
    int bodyCount() const { return static_cast<int>(m_bodies.size()); }
    // Box2D bodies of every kind (own, shared and Rigidbody2D ones).
    int simulationBodyCount() const;
    int colliderCount() const { return static_cast<int>(m_colliders.size()); }
    int touchingPairCount() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class MoveWatch;
    class Listener;
    class FixtureBuilder;
    // Query: transforms only (before each query). Full: everything.
    // Step: everything, and colliders being destroyed leave the simulation.
    enum class SyncMode { Query, Full, Step };

    void RegisterCollider(Collider2D& collider);
    void UnregisterCollider(Collider2D& collider);  // with exit callbacks
    void ForgetCollider(Collider2D& collider);      // silently (teardown)
    void RegisterBody(Rigidbody2D& body);
    void UnregisterBody(Rigidbody2D& body);
    void ForgetBody(Rigidbody2D& body);

    void Sync(SyncMode mode);
    // A shape field of `collider` was set: the next step looks at it.
    void MarkEdited(Collider2D& collider);
    // True (once) when an object's layer or the collision matrix changed
    // since the last call.
    bool LayersChanged();
    void SyncBody(Rigidbody2D& body);
    void SyncCollider(Collider2D& collider, SyncMode mode);
    // Takes the list of what moved and syncs it: bodies, then groups, then
    // colliders, each in registration order.
    void SyncQueue(SyncMode mode);
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    void BuildFixtures(Collider2D& collider);
    void ApplyFilter(Collider2D& collider);
    void ApplyBodySettings(Rigidbody2D& body);
    void ApplyMass(Rigidbody2D& body);
    void WriteBack();
    void RemoveFromList(Collider2D& collider);
    void RemoveFromList(Rigidbody2D& body);
    Rigidbody2D* FindRigidbody(const GameObject& object) const;
    // The parent whose shared static body `collider` belongs on, or none.
    const GameObject* GroupOwnerFor(const Collider2D& collider) const;
    StaticGroup* GroupFor(const GameObject& owner);
    void LeaveGroup(Collider2D& collider);
    void SyncGroup(StaticGroup& group);
    // Layers the collision matrix pairs with nothing, in either direction:
    // static colliders on them go into m_queryTree.
    bool IsQueryOnly(int layer);
    void InsertPieces(QueryBody& body);
    void RemovePieces(QueryBody& body);
    void MovePieces(QueryBody& body, const b2Transform& xf);
    void MoveGroupPieces(StaticGroup& group);  // after its body moved
    // Gives a collider switched back on its parked pieces when nothing they
    // were built from has changed; false (and the parked pieces dropped) else.
    bool ReuseParked(Collider2D& collider);

    PhysicsLayers m_layers;
    PhysicsSettings m_settings;
    std::unique_ptr<ContactTracker> m_contacts;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<b2World> m_world;
    std::unique_ptr<b2DynamicTree> m_queryTree;
    std::uint32_t m_queryOnlyLayers = 0;
    std::uint64_t m_queryOnlyVersion = 0;  // matrix version m_queryOnlyLayers was worked out for
    std::vector<Collider2D*> m_colliders;
    // What moved (or waits to be attached) since the last sync, each once:
    // a query with nothing here syncs nothing.
    std::vector<MoveWatch*> m_moved;
    std::vector<MoveWatch*> m_syncing;  // the list being synced, kept warm
    std::vector<Rigidbody2D*> m_syncBodies;
    std::vector<StaticGroup*> m_syncGroups;
    std::vector<Collider2D*> m_syncColliders;
    std::uint64_t m_nextGroupSerial = 1;
    // Registered since the last step: queries sync these fully, so a collider
    // added and then sized in code is right at once.
    std::vector<Collider2D*> m_fresh;
    // Shape fields set since the last step (each once).
    std::vector<Collider2D*> m_edited;
    // What a step passes over: fresh, moved and edited colliders, each once.
    std::vector<Collider2D*> m_stepColliders;
    // World::layerStamp and the matrix version at the last step: when either
    // changed, a step looks at every collider's layer.
    std::uint64_t m_stepLayerStamp = 0;
    std::uint64_t m_stepMatrixVersion = 0;
    std::vector<std::unique_ptr<StaticGroup>> m_groups;
    std::unordered_map<const GameObject*, StaticGroup*> m_groupOf;  // by owner
    std::vector<Rigidbody2D*> m_bodies;
    struct Found {
        float distance;
        Collider2D* collider;
    };
    std::vector<Found> m_scratch;  // query results, kept warm
    std::uint32_t m_nextId = 1;
    bool m_deferDelivery = false;
};

}  // namespace engine

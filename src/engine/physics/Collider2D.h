#pragma once
// Base of the 2D colliders (box, circle, capsule, polygon).
//
// A collider belongs to the nearest enabled Rigidbody2D on its object or an
// ancestor; without one it is static. It takes part in physics while it is
// enabled and its object is active, in a World holding a PhysicsWorld.
// Its object's layer picks its collision layer and its tag is what contact
// handlers read. Size, offset, the trigger flag, the layer and the Transform
// may be changed at any time: a move is picked up before the next step or
// query, so contacts and queries are exact for where things were put; the
// other changes count from the next step.
//
// Contacts are delivered to every component of the collider's object (enabled
// or not, so a contact can switch a component on); see PhysicsWorld.
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/MoveWatch.h"
#include "engine/physics/ShapeSink.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class ContactTracker;
struct StaticGroup;
struct QueryBody;

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other)
        : Component(other), m_isTrigger(other.m_isTrigger), m_offset(other.m_offset) {}
    ~Collider2D() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    // Shape centre relative to the object, in its local units.
    Vec2 offset() const { return m_offset; }
    void SetOffset(Vec2 offset);

    std::string_view TypeName() const override { return "Collider2D"; }

    // The body this collider moves with, or none when it is static.
    Rigidbody2D* attachedRigidbody() const;
    // In the simulation now, with a valid shape.
    bool isSimulated() const;
    // The point of this collider nearest to `point` (the point itself when inside).
    Vec2 ClosestPoint(Vec2 point) const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Describes the shape to `sink` in the object's local frame, scaled by
    // `scale` (the object's world scale) and with `offset` applied.
    virtual void BuildShapes(ShapeSink& sink, Vec2 scale) const = 0;
    // True when the type's own shape fields differ from those last built.
    virtual bool ShapeChanged() const = 0;
    // Records the type's shape fields as built.
    virtual void SnapshotShape() = 0;
    // Every setter of a shape field calls this: the physics looks at the
    // collider again before its next step (and only then, not per step).
    void ShapeEdited();

    bool m_isTrigger = false;
    Vec2 m_offset{};

    // Equality that also holds for a NaN left in place (no rebuild every step).
    static bool Same(float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    }
    static bool Same(Vec2 a, Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    // The collider's place in a PhysicsWorld. Copies start unlinked.
    struct Link {
        PhysicsWorld* physics = nullptr;  // set while registered
        b2Body* body = nullptr;           // null until attached (or while its shape waits to be rebuilt)
        bool ownsBody = false;            // a static body of its own
        Rigidbody2D* rigidbody = nullptr;
        StaticGroup* group = nullptr;  // static, sharing its parent's body
        bool placedAlone = false;      // moved within its parent: keeps a body of its own
        bool fresh = false;            // registered since the last step
        bool edited = false;           // a shape field set since the last step
        std::vector<b2Fixture*> fixtures;
        // On a query-only layer and static: its pieces live in the physics
        // world's own tree instead of fixtures (body is then its group's
        // shared body, or null).
        QueryBody* query = nullptr;
        // Those pieces while switched off, for switching back on unchanged.
        QueryBody* parked = nullptr;
        std::uint32_t id = 0;  // registration number: orders contacts and query results
        int index = -1;        // slot in the world's collider list
        std::uint64_t stamp = 0;
        // World::hierarchyStamp when the body owner was last looked up: while
        // it holds, the collider's place under bodies and groups is unchanged.
        std::uint64_t hierarchyStamp = 0;
        int layer = -1;
        std::uint64_t matrixVersion = 0;
        bool trigger = false;
        Vec2 builtOffset;
        Vec2 builtScale;
        Vec2 relPosition;  // collider frame in its body's frame (child colliders of a body)
        float relAngle = 0;
        bool warnedPose = false;
        bool warnedNoPhysics = false;
        MoveWatch watch;  // while registered

        Link() = default;
        Link(const Link&) : Link() {}
        Link& operator=(const Link&) = delete;
    };
    Link m_link;
};

}  // namespace engine

#pragma once
// The shapes of colliders on query-only layers (layers the collision matrix
// pairs with nothing): kept in the physics world's own tree, outside the
// Box2D world, so moving them costs a tree update and never pair finding.
// Internal to the physics: only PhysicsWorld.cpp and Collider2D.cpp see it.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;
class GameObject;
struct QueryBody;

// One convex piece or circle, in the frame of its QueryBody's transform.
struct QueryPiece {
    b2PolygonShape polygon;
    b2CircleShape circle;
    bool isCircle = false;
    int proxy = -1;  // in the tree; -1 while out of it
    // The box the tree holds it under (before the tree's own margin): moves
    // inside it cost nothing, so a piece that keeps moving gets a wider one.
    b2AABB fat;
    QueryBody* owner = nullptr;

    const b2Shape& shape() const {
        if (isCircle) return circle;
        return polygon;
    }
};

// A query-only collider's pieces and where they stand. The transform is
// exactly what a Box2D body would hold (the collider's own pose, or its
// group's shared body), so queries answer bit for bit as they would there.
struct QueryBody {
    Collider2D* collider = nullptr;
    b2Transform xf;
    std::vector<QueryPiece> pieces;
    bool sensor = false;  // the collider's trigger flag as last applied
    bool clean = false;   // the last build made every piece asked for, with nothing to report
    // What the pieces were last placed from: a collider switched off and on
    // again with all of it unchanged gets its pieces back without a rebuild.
    std::uint64_t stamp = 0;  // the collider's Transform::changeStamp
    const GameObject* groupOwner = nullptr;
};

}  // namespace engine

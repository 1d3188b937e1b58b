#pragma once
// Receives a collider's shape as simple pieces, in the collider object's local
// frame with the object's world scale already applied (metres). The physics
// world maps the pieces onto the body and checks them; a piece too small or
// degenerate to simulate is dropped and reported through Problem.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void AddCircle(Vec2 center, float radius) = 0;
    // A convex piece of at most kMaxPolygonVertices corners, any winding.
    virtual void AddConvex(const Vec2* points, int count) = 0;
    void AddBox(Vec2 center, Vec2 halfExtents) {
        const Vec2 corners[4] = {
            center + Vec2{-halfExtents.x, -halfExtents.y}, center + Vec2{halfExtents.x, -halfExtents.y},
            center + Vec2{halfExtents.x, halfExtents.y}, center + Vec2{-halfExtents.x, halfExtents.y}};
        AddConvex(corners, 4);
    }
    // The shape as a whole could not be built as asked (logged once per build).
    virtual void Problem(std::string_view what) = 0;

    static constexpr int kMaxPolygonVertices = 8;
};

}  // namespace engine

#pragma once
// Settings of one PhysicsWorld. Units: metres, seconds.
#include "engine/core/Math.h"

namespace engine {

struct PhysicsSettings {
    Vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    // Ray casts pass through trigger colliders unless this is set. Circle
    // overlaps always report triggers: the game probes for obstacle and enemy
    // trigger shapes with them.
    bool queriesHitTriggers = false;
    // A ray that starts inside a collider hits it at its origin (distance 0,
    // normal against the ray). When off, such colliders are passed through.
    bool queriesStartInColliders = true;
};

}  // namespace engine

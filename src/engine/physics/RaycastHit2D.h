#pragma once
// The first collider a ray cast met.
#include "engine/core/Math.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Vec2 point;                      // where the ray met the collider's surface (world, metres)
    Vec2 normal;                     // surface normal there (unit)
    float distance = 0;              // from the ray's origin, metres
    float fraction = 0;              // distance / the ray's requested length
    Collider2D* collider = nullptr;  // valid for the frame in which the cast ran
};

}  // namespace engine

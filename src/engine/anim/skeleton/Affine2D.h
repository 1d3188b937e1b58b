#pragma once
// 2D affine transform used for bone and attachment poses:
//   x' = a x + c y + tx,  y' = b x + d y + ty
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Translate * rotate (degrees) * scale.
    static Affine2D FromPose(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
        const float r = rotationDegrees * kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }
    // this * other: applies `other` first.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Vec2 translation() const { return {tx, ty}; }
    // Rotation of the x axis, degrees.
    float rotation() const { return std::atan2(b, a) * kRad2Deg; }
    // Lengths of the transformed axes; scaleY is negative for a mirrored pose.
    float scaleX() const { return std::sqrt(a * a + b * b); }
    float scaleY() const {
        const float det = a * d - b * c;
        const float sx = scaleX();
        return sx > 0 ? det / sx : std::sqrt(c * c + d * d);
    }
};

}  // namespace engine

/*
 * Provides plain vector, colour and rectangle values plus scalar helpers, all computed in float
 * and passed around by copy. Nothing here keeps state between calls. Interpolation comes in two
 * kinds: the Lerp of Vec2, Vec3 and Color and Mathf::LerpUnclamped extrapolate outside [0, 1],
 * while Mathf::Lerp clamps t first. Equality operators compare exactly; Mathf::Approximately is
 * the tolerant comparison for scalars.
 */
#pragma once
// Small value types shared by engine and game. Units: world metres, +x right,
// +y up; angles in degrees unless a name says radians.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing: test against the squared radius, 25 for a radius
    // of 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float l = Length();
        // A vector of (almost) no length gives (0, 0) rather than a division by zero; (3, 4) gives
        // (0.6, 0.8).
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Lets a Vec2 be passed where a Vec3 is expected, with z = 0. The way back is explicit,
    // through xy(), so depth is not dropped by accident.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the design's vectors
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Counts z as well; for distance in the plane, compare the xy() parts.
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

// Colour with float channels in [0, 1], as the save game stores them.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Channel-wise tint: White() leaves a colour unchanged. Results are not clamped here, only in
    // ToByte.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 8-bit channels, e.g. Color::FromBytes(0xFF, 0x80, 0x00).
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    std::uint8_t R8() const { return ToByte(r); }
    std::uint8_t G8() const { return ToByte(g); }
    std::uint8_t B8() const { return ToByte(b); }
    std::uint8_t A8() const { return ToByte(a); }

private:
    static std::uint8_t ToByte(float v) {
        // Clamps before the cast, since a value such as 1.2 would not fit a byte. Rounding, not
        // truncating, lets FromBytes values survive the round trip: 128 / 255 comes back as 128,
        // and 0.5 (127.5) also becomes 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
    constexpr bool Contains(Vec2 p) const {
        // All four edges count as inside. This assumes width and height are not negative.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Touching is enough: spans 0..10 and 10..20 overlap at 10.
        return x <= o.x + o.width && o.x <= x + width && y <= o.y + o.height && o.y <= y + height;
    }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

namespace Mathf {
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0. Descending ranges work too: a = 10, b = 0,
    // v = 2.5 gives 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Lands exactly on the target once it is within maxDelta, so it can't overshoot or jitter: from 3
// to 10 in steps of 4 goes 7, then 10. maxDelta is a distance and should not be negative.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but never drops below 1e-6, so values near
    // zero can still match; around 1000 it is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
inline float Repeat(float t, float length) {
    // floor, unlike fmod, wraps negative t upwards: t = -1 with length 3 gives 2. A length of zero
    // or less gives 0 instead of dividing by it.
    return length <= 0 ? 0 : t - std::floor(t / length) * length;
}
inline float PingPong(float t, float length) {
    // One full cycle is there and back, twice the length. With length 3, t = 4 stays 4 and gives 3
    // - |4 - 3| = 2, already on the way down.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
}  // namespace Mathf

}  // namespace engine

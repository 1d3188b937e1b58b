#pragma once
// The reference workload's fixed numbers and formulas, shared by the
// components that play it and by the count model that checks them, so both
// place every box and the runner at bit-identical positions.
//
// Units: metres and seconds, +x right, +y up. Frame f (0-based) has game time
// t = f / 60 s; fixed step s (0-based) runs at s * 0.02 s.
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace reference_workload {

inline constexpr int kKits = 50;
inline constexpr int kSlotsPerKit = 20;
inline constexpr int kLevelObjects = kKits * kSlotsPerKit;
// Frame 0 lays the runner and this many kits; frames 1.. lay one kit each.
inline constexpr int kKitsInFirstFrame = 9;
inline constexpr int kLayingFrames = 1 + kKits - kKitsInFirstFrame;  // frames 0..41

inline constexpr double kFrameSeconds = 1.0 / 60.0;
inline constexpr float kBoxWidth = 1.0f;
inline constexpr float kBoxHeight = 0.25f;

inline constexpr float kRayLength = 3.0f;
inline constexpr float kProbeRadius = 0.75f;
inline constexpr int kProbeCapacity = 8;

// The physics layer of the level boxes: it collides with nothing, so only
// ray casts and overlaps with it in their mask ever meet the boxes.
inline constexpr int kLevelLayer = 3;
inline constexpr const char* kLevelLayerName = "Ground";

enum class Role { Mover, Blinker, Idle };

// By slot j (0..19) within the kit: j mod 10 of 0-2 moves, 3 blinks, 4-9 idle.
constexpr Role RoleOfSlot(int slot) {
    const int r = slot % 10;
    return r <= 2 ? Role::Mover : r == 3 ? Role::Blinker : Role::Idle;
}
constexpr Role RoleOf(int index) {
    return RoleOfSlot(index % kSlotsPerKit);
}

// Frame in which kit k is created (its objects first update one frame later).
constexpr int CreationFrameOfKit(int kit) {
    return kit < kKitsInFirstFrame ? 0 : kit - kKitsInFirstFrame + 1;
}

inline double FrameTime(long frame) {
    return static_cast<double>(frame) * kFrameSeconds;
}

// Object g = 20k + j rests with its box centred on (g + 0.5, 0).
inline engine::Vec2 OriginOf(int index) {
    return {static_cast<float>(index) + 0.5f, 0.0f};
}

// A mover at game time t: origin + (0.25 cos a, 0.5 sin a) with
// a = pi t + 2 pi (g mod 16) / 16.
inline engine::Vec2 MoverPosition(int index, double t) {
    constexpr double kPi = std::numbers::pi;
    const double a = kPi * t + 2.0 * kPi * static_cast<double>(index % 16) / 16.0;
    const engine::Vec2 o = OriginOf(index);
    return {static_cast<float>(o.x + 0.25 * std::cos(a)), static_cast<float>(o.y + 0.5 * std::sin(a))};
}

// A blinker is on while ((floor(t / 0.25) + g) mod 8) < 6.
inline bool BlinkerOn(int index, double t) {
    const long quarter = static_cast<long>(std::floor(t / 0.25));
    return (quarter + index) % 8 < 6;
}

// The runner at fixed step s: one hop per 20 steps from box to box,
// h = s div 20, x = 0.5 + (h mod 1000), y = 0.75 + sin(pi (s mod 20) / 20).
inline engine::Vec2 RunnerPosition(long step) {
    const long hop = step / 20;
    const double frac = static_cast<double>(step % 20) / 20.0;
    return {static_cast<float>(0.5 + static_cast<double>(hop % 1000)),
            static_cast<float>(0.75 + std::sin(std::numbers::pi * frac))};
}

}  // namespace reference_workload

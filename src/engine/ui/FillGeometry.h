#pragma once
// The part of a picture a filled image shows, as a polygon in the unit
// square (0..1 across and up, (0, 0) at the bottom-left).
//
// Horizontal and vertical fills show a strip growing from one edge; the
// radial fill sweeps around the centre like a clock hand, which is how the
// gauges (timers, progress rings) are drawn.
#include <span>
#include <vector>

#include "engine/assets/EnumMembers.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial360 };

inline std::span<const EnumMember<FillMethod>> EnumMembers(FillMethod) {
    static constexpr EnumMember<FillMethod> kMembers[] = {{FillMethod::Horizontal, "Horizontal"},
                                                          {FillMethod::Vertical, "Vertical"},
                                                          {FillMethod::Radial360, "Radial360"}};
    return kMembers;
}

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
// 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
namespace FillOrigin {
inline constexpr int Left = 0, Right = 1;
inline constexpr int Bottom = 0, Top = 1;
inline constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
}  // namespace FillOrigin

namespace FillGeometry {

// The shown polygon: for the strips, the four corners of the shown part
// (bottom-left, bottom-right, top-right, top-left); for the radial fill, the
// centre followed by the rim points in sweep order (a triangle fan). Empty
// when nothing shows. `amount` is clamped to 0..1.
std::vector<Vec2> Polygon(FillMethod method, int origin, float amount, bool clockwise);

}  // namespace FillGeometry

}  // namespace engine::ui

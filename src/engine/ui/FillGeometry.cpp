/*
 * Builds the visible outline of a partly filled picture in unit coordinates. Strips are returned
 * directly as four corners; the radial case finds where the sweep starts and ends on the square's
 * rim and inserts the corners passed between. Angles run counter-clockwise from the right.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::ui::FillGeometry {
namespace {

// Where a ray from the centre at `degrees` leaves the unit square.
Vec2 RimPoint(float degrees) {
    const float rad = degrees * kDeg2Rad;
    const float dx = std::cos(rad), dy = std::sin(rad);
    // Stretches the direction until its longer component reaches 0.5, the distance from centre to
    // edge: 45 degrees gives (1, 1).
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {std::clamp(0.5f + dx * t, 0.0f, 1.0f), std::clamp(0.5f + dy * t, 0.0f, 1.0f)};
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 needs the added turn to become 270.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

}  // namespace

std::vector<Vec2> Polygon(FillMethod method, int origin, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal: {
            const float x0 = origin == FillOrigin::Right ? 1 - amount : 0;
            const float x1 = origin == FillOrigin::Right ? 1 : amount;
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case FillMethod::Vertical: {
            const float y0 = origin == FillOrigin::Top ? 1 - amount : 0;
            const float y1 = origin == FillOrigin::Top ? 1 : amount;
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        case FillMethod::Radial360:
            break;
    }
    static constexpr float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;

    // Corners passed on the way, by how far along the sweep they lie.
    static constexpr std::pair<float, Vec2> kCorners[4] = {
        {45, {1, 1}}, {135, {0, 1}}, {225, {0, 0}}, {315, {1, 0}}};
    std::vector<std::pair<float, Vec2>> passed;
    for (const auto& [angle, corner] : kCorners) {
        // Degrees travelled from the start to this corner. From the top (90), clockwise, the
        // corner at 45 lies 45 along, so a quarter fill passes it and yields centre, (0.5, 1), (1,
        // 1), (1, 0.5).
        const float along = Wrap360(dir * (angle - start));
        // A corner at either end of the sweep is dropped, since RimPoint already supplies that
        // point.
        if (along > 1e-4f && along < sweep - 1e-4f) passed.emplace_back(along, corner);
    }
    // The table is in angle order, which is not sweep order for other starts or for clockwise
    // fills.
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Vec2> fan;
    fan.reserve(passed.size() + 3);
    fan.push_back({0.5f, 0.5f});
    fan.push_back(RimPoint(start));
    for (const auto& p : passed) fan.push_back(p.second);
    fan.push_back(RimPoint(start + dir * sweep));
    return fan;
}

}  // namespace engine::ui::FillGeometry

/*
 * Turns the screen size and reference resolution into one scale for both axes.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    // Keeps the divisions and logarithms below finite.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // With sx 2, sy 0.5 and t 0.5 the logs 1 and -1 cancel, giving 1; a plain average
            // would give 1.25.
            return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
        }
    }
    return 1;
}

}  // namespace engine::ui

#pragma once
// How big canvas units are on the screen. Screens are authored for a
// reference resolution (1280x720) and must work in any window:
//   Expand (default)     the reference fits inside the window: the canvas
//                        grows along the window's longer side, nothing is cut
//   Shrink               the reference covers the window (some may be cut)
//   MatchWidthOrHeight   between matching the width (0) and the height (1),
//                        blended in log space so halving a side halves the scale
// Without a scaler a canvas uses one unit per screen pixel.
#include <span>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

inline std::span<const EnumMember<ScreenMatchMode>> EnumMembers(ScreenMatchMode) {
    static constexpr EnumMember<ScreenMatchMode> kMembers[] = {
        {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {ScreenMatchMode::Expand, "Expand"},
        {ScreenMatchMode::Shrink, "Shrink"}};
    return kMembers;
}

class CanvasScaler : public ComponentT<CanvasScaler> {
    HOPRUN_COMPONENT("CanvasScaler")
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;

    // Screen pixels per canvas unit for a screen of `screen` pixels.
    float ScaleFactor(Vec2 screen) const;
};

}  // namespace engine::ui

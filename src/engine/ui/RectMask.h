#pragma once
// Clips everything below its object to the object's rectangle (its
// axis-aligned bounds on screen): what lies outside is neither drawn nor
// hit. Scroll views put one on their viewport. Masks inside masks clip to
// the overlap of both.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine::ui {

class RectMask : public ComponentT<RectMask> {
    HOPRUN_COMPONENT("RectMask")
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui

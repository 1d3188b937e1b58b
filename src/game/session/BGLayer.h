#pragma once
// One layer of a scrolling background: its picture slides sideways with the
// camera (parallax) and may drift on its own.
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Material;
}

namespace game {

struct BGLayer {
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    // Texture widths per world unit of camera travel, times the scroller's
    // baseScrollSpeed.
    float parallaxMultiplier = 1;
    // The renderer's own material instance (taken when the scroller wakes).
    engine::Material* mat = nullptr;
    // Self-drift in texture widths per second; 0 = none.
    float scrollingSpeed = 0;
    // Drift accumulated so far, texture widths.
    float currentOffset = 0;
};

}  // namespace game

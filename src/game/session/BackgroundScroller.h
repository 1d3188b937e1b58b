#pragma once
// The root of every background (menu, level, portal world, giant mode): a
// stack of layers whose pictures are offset sideways in proportion to the
// camera's x position, some of them also drifting on their own.
//
// Templates list the layers as three parallel lists, one entry per layer:
//   "layers": ["Far", "Mid", "Near"]            (objects with a SpriteRenderer)
//   "parallaxMultipliers": [0.005, 0.012, 0.03] (default 1 for missing entries)
//   "scrollingSpeeds": [0.01, 0, 0]             (default 0 for missing entries)
// and the scroller builds its bgLayers from them when it wakes.
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "game/session/BGLayer.h"

namespace game {

class BackgroundScroller : public engine::ComponentT<BackgroundScroller> {
    HOPRUN_COMPONENT("BackgroundScroller")

public:
    // Parallax scale of every layer.
    float baseScrollSpeed = 1;
    std::vector<BGLayer> bgLayers;
    // Its y stays 0.
    engine::Vec2 tmpOffset{0, 0};
    // Id of the texture property "_MainTex".
    int shaderID = 0;

    // Authored layer lists (see the header comment).
    std::vector<engine::Handle<engine::SpriteRenderer>> layers;
    std::vector<float> parallaxMultipliers;
    std::vector<float> scrollingSpeeds;

    // Moves every layer's texture for a camera at x = `offset`; drifting
    // layers advance by this frame's game time first.
    void UpdateParallax(float offset);

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game

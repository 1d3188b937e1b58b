/*
 * Slides background layers by setting a horizontal texture offset on each layer's material. Awake
 * joins the three authored lists into runtime layers and fetches the texture property's id;
 * UpdateParallax then combines camera position and accumulated drift for each layer. Nothing
 * scrolls before Awake has run.
 */
#include "game/session/BackgroundScroller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialProperty.h"

namespace game {

void BackgroundScroller::Awake() {
    shaderID = engine::MaterialProperty::ToID("_MainTex");
    if (parallaxMultipliers.size() > layers.size() || scrollingSpeeds.size() > layers.size()) {
        engine::Log::Warningf(
            "Background '{}': more parallax or scrolling values than layers; the extra ones are ignored",
            gameObject().name());
    }
    bgLayers.clear();
    bgLayers.reserve(layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        BGLayer layer;
        layer.spriteRenderer = layers[i];
        // Missing values keep BGLayer's defaults, 1 for parallax and 0 for drift.
        if (i < parallaxMultipliers.size()) layer.parallaxMultiplier = parallaxMultipliers[i];
        if (i < scrollingSpeeds.size()) layer.scrollingSpeed = scrollingSpeeds[i];
        if (engine::SpriteRenderer* renderer = layer.spriteRenderer.Get()) {
            layer.mat = &renderer->material();
        } else {
            engine::Log::Warningf("Background '{}': layer {} has no sprite renderer; it will not scroll",
                                  gameObject().name(), i);
        }
        // Added even without a renderer, so positions in bgLayers match those in layers.
        bgLayers.push_back(layer);
    }
}

void BackgroundScroller::UpdateParallax(float offset) {
    const float frameTime = world().time().deltaTime();
    for (BGLayer& layer : bgLayers) {
        // With a base speed of 1, a camera at x = 10 and a multiplier of 0.03, the shift is 0.3
        // texture widths.
        float u = baseScrollSpeed * offset * layer.parallaxMultiplier;
        if (layer.scrollingSpeed != 0) {
            // Every call adds a frame's drift, so a second call in the same frame would double the
            // drift speed.
            layer.currentOffset += frameTime * layer.scrollingSpeed;
            u += layer.currentOffset;
        }
        // The material belongs to the renderer; it goes when the renderer does.
        if (layer.mat && layer.spriteRenderer) {
            tmpOffset = {u, 0};
            layer.mat->SetTextureOffset(shaderID, tmpOffset);
        }
    }
}

void BackgroundScroller::RemapReferences(const engine::CloneMap& map) {
    // Points a cloned scroller at its own renderers; without this, Awake would take the materials
    // of the source's layers.
    for (auto& layer : layers) map.Remap(layer);
    // bgLayers are rebuilt in Awake from the remapped list.
    bgLayers.clear();
}

}  // namespace game

#pragma once
// A small scene from the starter art: the Home background's three scrolling
// layers, a row of Home platforms, a coin, and two cat figures assembled from
// their parts (one tinted through shared materials, one mirrored and
// flashing). Used by the golden-image test and the drawing benchmark's
// start-up timing.
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace rendertest {

// Builds the scene into `world` (which must have a RenderService whose asset
// root is the game's assets folder) with its camera at x = cameraX.
void BuildStarterScene(engine::World& world, float cameraX = 0);

// Every sprite of the starter set.
std::vector<engine::Sprite> StarterSprites();

}  // namespace rendertest

/*
 * Looks up and installs the interface framework's per-world services.
 */
#include "ui/framework/FrameworkState.h"

#include "engine/core/World.h"
#include "ui/framework/ColorVariantManager.h"

namespace ui {

FrameworkState* FrameworkState::Of(const engine::World& world) { return world.GetService<FrameworkState>(); }

// Each service is checked separately, so repeated calls keep existing state and add only what is
// absent.
void AddFrameworkServices(engine::World& world) {
    if (!world.GetService<FrameworkState>()) world.AddService<FrameworkState>();
    if (!world.GetService<ColorVariantManager>()) world.AddService<ColorVariantManager>();
}

}  // namespace ui

#include "app/ComponentRegistration.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/skeleton/SkeletonComponents.h"
#include "engine/render/particles/ParticleComponents.h"

namespace app {

void RegisterAllComponents() {
    // Engine parts.
    engine::RegisterAnimComponents();
    engine::RegisterSkeletonComponents();
    engine::RegisterParticleComponents();
    // Game modules register theirs below as they land.
}

}  // namespace app

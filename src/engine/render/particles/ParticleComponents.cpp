/*
 * Registers the emitter under its type name and binds three template fields to its members; the
 * effect path is tied to the .json extension.
 */
#include "engine/render/particles/ParticleComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/particles/ParticleEmitter.h"

namespace engine {

void RegisterParticleComponents() {
    ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter")
        .AssetPathField("effect", &ParticleEmitter::effect, {".json"})
        .Field("sortingLayerName", &ParticleEmitter::sortingLayerName)
        .Field("sortingOrder", &ParticleEmitter::sortingOrder);
}

}  // namespace engine

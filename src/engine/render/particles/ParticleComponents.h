#pragma once
// Makes the particle emitter available to templates:
//   {"type": "ParticleEmitter", "effect": "Particles/landing_dust",
//    "sortingLayerName": "FX", "sortingOrder": 0}
// The app calls it once at start-up; calling it again does nothing.
namespace engine {

void RegisterParticleComponents();

}  // namespace engine

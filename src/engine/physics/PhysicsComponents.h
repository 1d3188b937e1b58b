#pragma once
// Makes the physics components readable from templates, and layer masks
// readable as fields of any component:
//   "Rigidbody2D":       bodyType ("Dynamic", "Kinematic", "Static"), gravityScale, mass,
//                        freezeRotation, velocity, angularVelocity
//   "BoxCollider2D":     size, offset, isTrigger
//   "CircleCollider2D":  radius, offset, isTrigger
//   "CapsuleCollider2D": size, direction ("Vertical", "Horizontal"), offset, isTrigger
//   "PolygonCollider2D": points, offset, isTrigger
// A LayerMask field is written as a list of layer names ("*" for every
// layer) or indices, e.g. ["Platform", "Ground"], or as its bits, e.g. 12.
// Names are those of `layers` (the game's Physics/layers.json); calling again
// with another table replaces the names masks are read with.
namespace engine {

class PhysicsLayers;

void RegisterPhysicsComponents(const PhysicsLayers& layers);

}  // namespace engine

#pragma once
// Template registrations of the engine's drawing and physics components,
// and the field types they and the game need (sprites, layer masks).
//
// They sit in the app until the drawing and physics modules carry
// registration functions of their own; the app then calls those instead.
namespace app {

// Camera, SpriteRenderer, QuadRenderer, and `Sprite` fields:
//   "sprite": "Art/Platforms/Home/platform_static"
//   "sprite": {"path": "Art/...", "pivot": [0.5, 0], "pixelsPerUnit": 128, "rect": [x, y, w, h]}
void RegisterDrawingComponents();

// Rigidbody2D, Box/Circle/Capsule/PolygonCollider2D, and `LayerMask` fields
// as a list of layer names from Physics/layers.json (or layer numbers):
//   "platformLayers": ["Platform"], "groundLayer": ["Platform", "Ground"]
void RegisterPhysicsComponents();

}  // namespace app

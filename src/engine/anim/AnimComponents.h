#pragma once
// Makes animation available to templates:
//   {"type": "Animator", "controller": "Anim/Panel", "speed": 1, "updateMode": "UnscaledTime"}
// and lets any registered component have AnimationCurve fields, written in
// the curve's JSON form (see AnimationCurve.h), e.g.
//   "hopCurve": {"keys": [[0, 0, 0, 4], [0.5, 1], [1, 0, -4, 0]]}.
// The app calls it once at start-up, before templates load; calling it again
// does nothing.
namespace engine {

void RegisterAnimComponents();

}  // namespace engine

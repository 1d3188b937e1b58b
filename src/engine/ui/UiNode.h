#pragma once
// One graphic of this frame's UI as the layout pass found it: what it is,
// where, and what the canvas groups and masks above it say. The list is in
// drawing order (canvases by sorting order, then hierarchy order), so the
// last entry under a point is the top-most.
//
// Pointers are valid until the next layout pass (objects are freed only at
// the end of a frame, and the list is rebuilt at the start of the next).
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;
class Graphic;
class RectTransform;

struct UiNode {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    Rect localRect;  // the object's rectangle in its local space
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool raycastable = false;  // its canvas has an enabled raycaster
    bool clipped = false;
    Rect clip{};  // screen pixels
    float canvasScale = 1;
};

}  // namespace engine::ui

#pragma once
// The layout pass: walks each canvas from its root, sizes the root to the
// screen, places every RectTransform inside its parent (and the children of
// layout groups), and collects the graphics with the alpha, interactable and
// raycast flags of the canvas groups above them and the clip of the masks
// above them.
//
// Inactive objects are skipped with everything below them. An object
// without a RectTransform inside a canvas is skipped too (logged once per
// object name): UI objects need one.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiNode.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class RectTransform;

class CanvasWalker {
public:
    // Canvases must be in drawing order. Replaces `out`.
    void Walk(const std::vector<Canvas*>& canvases, Vec2 screen, std::vector<UiNode>& out);
    // RectTransforms placed by the last walk.
    size_t placedCount() const { return m_placed; }

private:
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip{};
    };
    void Visit(GameObject& object, RectTransform& rt, const Rect* parentRect, State state);

    Canvas* m_canvas = nullptr;
    bool m_raycastable = false;
    float m_scale = 1;
    std::vector<UiNode>* m_out = nullptr;
    size_t m_placed = 0;
    std::unordered_set<std::string> m_warned;
};

}  // namespace engine::ui

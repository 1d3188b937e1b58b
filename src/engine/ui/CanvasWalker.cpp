/*
 * Flattens the canvases into one list of drawable nodes, laying out rectangles on the way. Walk
 * sizes each root and stores the per-canvas values in members; Visit then recurses, passing group
 * and clip state down by value. Nodes come out parent first, in canvas order, so the list order is
 * also the drawing order.
 */
#include "engine/ui/CanvasWalker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Rectangles that don't overlap give zero size, never negative: x spans 0..10 and 20..30 yield x
// 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void CanvasWalker::Walk(const std::vector<Canvas*>& canvases, Vec2 screen, std::vector<UiNode>& out) {
    out.clear();
    m_out = &out;
    m_placed = 0;
    for (Canvas* canvas : canvases) {
        if (!canvas || !canvas->isActiveAndEnabled() || canvas->IsDestroyPending()) continue;
        GameObject& root = canvas->gameObject();
        RectTransform* rt = RectTransform::Of(root);
        if (!rt) continue;
        // Must run before Visit, which takes the root's rect as it stands, and before scaleFactor
        // is read.
        canvas->ApplyScreen(screen);
        m_canvas = canvas;
        m_scale = canvas->scaleFactor();
        const GraphicRaycaster* raycaster = root.GetComponent<GraphicRaycaster>();
        m_raycastable = raycaster && raycaster->enabled();
        Visit(root, *rt, nullptr, State{});
    }
    m_out = nullptr;
}

// `state` is a copy, so what this object changes reaches its descendants but not its siblings. A
// null parentRect marks the canvas root, which has already been sized.
void CanvasWalker::Visit(GameObject& object, RectTransform& rt, const Rect* parentRect, State state) {
    Rect rect = parentRect ? rt.LayoutIn(*parentRect) : rt.rect();
    ++m_placed;

    if (CanvasGroup* group = rt.canvasGroup(); group && group->enabled()) {
        if (group->ignoreParentGroups) {
            state.alpha = 1;
            state.interactable = true;
            state.blocksRaycasts = true;
        }
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    if (LayoutGroup* layout = rt.layoutGroup(); layout && layout->enabled()) {
        // Runs after this object has its own rectangle and before its node is recorded, so the
        // node and the children get the final size.
        layout->Arrange(rt);
        rect = rt.rect();  // fitContent may have resized it
    }
    if (Graphic* g = rt.graphic(); g && g->enabled() && !g->IsDestroyPending()) {
        UiNode node;
        node.graphic = g;
        node.rect = &rt;
        node.canvas = m_canvas;
        node.localRect = rect;
        node.alpha = state.alpha;
        node.interactable = state.interactable;
        node.blocksRaycasts = state.blocksRaycasts;
        node.raycastable = m_raycastable;
        node.clipped = state.clipped;
        node.clip = state.clip;
        node.canvasScale = m_scale;
        m_out->push_back(node);
    }
    // The mask comes after the object's own node, so it clips the children and not the graphic
    // beside it. Nested masks can only shrink the clip.
    if (RectMask* mask = rt.mask(); mask && mask->enabled()) {
        const Rect bounds = rt.ScreenBounds();
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    for (Transform* child : object.transform().children()) {
        GameObject& go = child->gameObject();
        // The object's own flag is enough, because the walk doesn't descend past an inactive
        // parent.
        if (!go.activeSelf() || go.IsDestroyPending()) continue;
        RectTransform* crt = RectTransform::Of(go);
        if (!crt) {
            // insert reports true just the first time a name is seen, which keeps the warning from
            // repeating each frame.
            if (m_warned.insert(go.name()).second)
                Log::Warningf("UI object '{}' has no RectTransform; it and everything below it are not shown",
                              go.name());
            continue;
        }
        Visit(go, *crt, &rect, state);
    }
}

}  // namespace engine::ui

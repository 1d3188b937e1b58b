/*
 * Stamps items with their renderer's sorting values and orders them for drawing.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void DrawList::Add(const Renderer& from, DrawItem item) {
    // Overwrites whatever sorting values the item arrived with.
    item.sortingLayer = static_cast<std::int16_t>(from.sortingLayerIndex());
    item.sortingOrder = from.sortingOrder;
    item.z = from.gameObject().transform().position().z;
    m_items.push_back(item);
}

void DrawList::Sort() {
    // Must be stable to keep ties in insertion order. Layer 1 order 5 still precedes layer 2 order
    // 0.
    std::stable_sort(m_items.begin(), m_items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.z > b.z;  // farther first
    });
}

}  // namespace engine

#pragma once
// The items gathered for one camera (or for the screen overlay) in one frame,
// sorted into drawing order: sorting layer, order in layer, then larger z
// first; ties keep the order in which they were added (renderers in the order
// they joined the world, items in the order a renderer added them).
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawItem.h"

namespace engine {

class Camera;
class Renderer;
class SpriteLoader;

class DrawList {
public:
    DrawList() = default;
    DrawList(const Camera* camera, Rect view, float screenPixelsPerUnit, SpriteLoader* sprites)
        : m_camera(camera), m_view(view), m_pixelsPerUnit(screenPixelsPerUnit), m_sprites(sprites) {}

    // The camera drawing (nullptr for the screen overlay), the world rectangle
    // it shows, and how many output pixels one world unit covers.
    const Camera* camera() const { return m_camera; }
    Rect view() const { return m_view; }
    float screenPixelsPerUnit() const { return m_pixelsPerUnit; }
    // Resolves sprites to art (sizes, pivots, texture ids); never null inside
    // Renderer::CollectDraws.
    SpriteLoader* sprites() const { return m_sprites; }

    // Adds an item drawn with the renderer's sorting layer, order in layer and z.
    void Add(const Renderer& from, DrawItem item);
    // Adds an item whose sorting fields are already filled in.
    void AddSorted(const DrawItem& item) { m_items.push_back(item); }

    void Sort();
    const std::vector<DrawItem>& items() const { return m_items; }
    size_t size() const { return m_items.size(); }
    void Clear() { m_items.clear(); }

private:
    const Camera* m_camera = nullptr;
    Rect m_view{};
    float m_pixelsPerUnit = 1;
    SpriteLoader* m_sprites = nullptr;
    std::vector<DrawItem> m_items;
};

}  // namespace engine

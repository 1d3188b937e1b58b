#pragma once
// The visibility pass's bookkeeping: which renderers need a look this frame,
// and a uniform grid over their world bounds to find the ones a moving camera
// uncovers or leaves behind.
//
// A renderer is looked at again only when something its answer depends on
// changed: its bounds (announced by its Transform and its own fields), its
// being enabled, active, destroyed or on another layer (Component::
// OnPresenceChanged), or a camera's view or culling mask (compared once per
// pass; there are only a few). A camera that moved costs only the renderers
// in the strips between its old and new view. Renderers whose bounds are not
// announced (Renderer::AnnouncesBoundsChanges) are looked at every pass.
//
// Cells are kCellSize world units square. Renderers covering more than
// kMaxCellsPerRenderer cells (backgrounds, long strips) or with bounds that
// are not finite numbers sit on a short list looked at whenever any view
// changed.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Renderer;

class VisibilityIndex {
public:
    // What one enabled camera sees: its world view and culling mask.
    struct View {
        Rect rect;
        unsigned cullingMask = 0;
    };

    static constexpr float kCellSize = 4;
    static constexpr long kMaxCellsPerRenderer = 64;
    // A strip of the view wider than this many cells is answered by looking
    // at every renderer instead.
    static constexpr long kMaxCellsPerQuery = 4096;

    VisibilityIndex() = default;
    VisibilityIndex(const VisibilityIndex&) = delete;
    VisibilityIndex& operator=(const VisibilityIndex&) = delete;
    ~VisibilityIndex();

    // A renderer joining or leaving the service.
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    // Looks at the renderer again in the next pass (once however often told).
    void Queue(Renderer& renderer);

    // Works out visibility against `views` (by depth) and sets each
    // renderer's visible flag; appends the renderers whose flag flipped to
    // `flipped`, in no particular order.
    void Update(const std::vector<View>& views, std::vector<Renderer*>& flipped);

    // Renderers looked at in the last Update (for benchmarks).
    std::size_t lastLookedAt() const { return m_lookedAt; }

    // Cells x0..x1, y0..y1 (inclusive).
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const CellRange&) const = default;
    };

private:
    static std::uint64_t Key(int x, int y);
    // False when the rectangle is not finite or covers more than `maxCells`.
    static bool RangeOf(const Rect& r, long maxCells, CellRange& out);

    void Place(Renderer& r, const Rect& bounds);
    void Unplace(Renderer& r);
    void Evaluate(Renderer& r, const std::vector<View>& views, std::vector<Renderer*>& flipped);
    void LookIn(const Rect& area, const std::vector<View>& views, std::vector<Renderer*>& flipped);
    void LookAtAll(const std::vector<View>& views, std::vector<Renderer*>& flipped);

    std::unordered_map<std::uint64_t, std::vector<Renderer*>> m_cells;
    std::vector<Renderer*> m_all;         // every registered renderer
    std::vector<Renderer*> m_big;         // placed, but too large (or odd) for the grid
    std::vector<Renderer*> m_everyFrame;  // bounds not announced
    std::vector<Renderer*> m_queue;
    std::vector<View> m_lastViews;
    std::vector<Rect> m_areas;  // scratch: the pieces of view that changed
    std::uint32_t m_pass = 0;
    std::size_t m_lookedAt = 0;
};

}  // namespace engine

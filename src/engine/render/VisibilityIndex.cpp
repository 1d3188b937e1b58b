#include "engine/render/VisibilityIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Finite, and not turned inside out (a negative size).
bool Proper(const Rect& r) {
    return Finite(r) && r.width >= 0 && r.height >= 0;
}

bool SameView(const VisibilityIndex::View& a, const VisibilityIndex::View& b) {
    return a.cullingMask == b.cullingMask && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.width == b.rect.width && a.rect.height == b.rect.height;
}

// Pieces that together cover every point of `from` outside `to` (closed
// rectangles, so the pieces may share edges with `to`).
void Uncovered(const Rect& from, const Rect& to, std::vector<Rect>& out) {
    const float fx1 = from.x + from.width, fy1 = from.y + from.height;
    const float tx1 = to.x + to.width, ty1 = to.y + to.height;
    if (tx1 < from.x || fx1 < to.x || ty1 < from.y || fy1 < to.y) {
        out.push_back(from);  // apart: all of it
        return;
    }
    if (from.x < to.x) out.push_back({from.x, from.y, to.x - from.x, from.height});
    if (tx1 < fx1) out.push_back({tx1, from.y, fx1 - tx1, from.height});
    const float mx0 = std::max(from.x, to.x), mx1 = std::min(fx1, tx1);
    if (from.y < to.y) out.push_back({mx0, from.y, mx1 - mx0, to.y - from.y});
    if (ty1 < fy1) out.push_back({mx0, ty1, mx1 - mx0, fy1 - ty1});
}

// The cell a coordinate falls in: floor(v / kCellSize), for |v| within the
// limit RangeOf checks (so the quotient fits an int).
int CellOf(float v) {
    const float q = v / VisibilityIndex::kCellSize;
    const int i = static_cast<int>(q);
    return q < static_cast<float>(i) ? i - 1 : i;
}

}  // namespace

VisibilityIndex::~VisibilityIndex() {
    for (Renderer* r : m_all) {
        r->m_queued = false;
        r->m_placement = Renderer::Placement::None;
    }
}

std::uint64_t VisibilityIndex::Key(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

bool VisibilityIndex::RangeOf(const Rect& r, long maxCells, CellRange& out) {
    if (!Finite(r)) return false;
    // Far beyond any level: not worth a cell index that could overflow.
    constexpr float kLimit = 1e8f;
    const float x1 = r.x + r.width, y1 = r.y + r.height;
    if (std::fabs(r.x) > kLimit || std::fabs(r.y) > kLimit || std::fabs(x1) > kLimit || std::fabs(y1) > kLimit)
        return false;
    // Division by a positive constant keeps order, so a point inside the
    // rectangle always falls in a cell of its range.
    out.x0 = CellOf(std::min(r.x, x1));
    out.x1 = CellOf(std::max(r.x, x1));
    out.y0 = CellOf(std::min(r.y, y1));
    out.y1 = CellOf(std::max(r.y, y1));
    const long cells = (static_cast<long>(out.x1) - out.x0 + 1) * (static_cast<long>(out.y1) - out.y0 + 1);
    return cells <= maxCells;
}

void VisibilityIndex::Add(Renderer& r) {
    r.m_allIndex = m_all.size();
    m_all.push_back(&r);
    if (!r.m_announces) m_everyFrame.push_back(&r);
    r.m_queued = false;
    Queue(r);
}

void VisibilityIndex::Remove(Renderer& r) {
    Unplace(r);
    if (r.m_allIndex < m_all.size() && m_all[r.m_allIndex] == &r) {
        m_all[r.m_allIndex] = m_all.back();
        m_all[r.m_allIndex]->m_allIndex = r.m_allIndex;
        m_all.pop_back();
    }
    if (!r.m_announces) std::erase(m_everyFrame, &r);
    // Nulled, not erased: a whole level leaving in one frame stays linear.
    if (r.m_queued && r.m_queueIndex < m_queue.size() && m_queue[r.m_queueIndex] == &r)
        m_queue[r.m_queueIndex] = nullptr;
    r.m_queued = false;
}

void VisibilityIndex::Queue(Renderer& r) {
    if (r.m_queued) return;
    r.m_queued = true;
    r.m_queueIndex = m_queue.size();
    m_queue.push_back(&r);
}

void VisibilityIndex::Place(Renderer& r, const Rect& bounds) {
    r.m_placedBounds = bounds;
    CellRange range;
    const bool fits = RangeOf(bounds, kMaxCellsPerRenderer, range);
    if (fits && r.m_placement == Renderer::Placement::Grid && r.m_cells == range) return;  // same cells
    if (!fits && r.m_placement == Renderer::Placement::Big) return;
    Unplace(r);
    if (!fits) {
        r.m_placement = Renderer::Placement::Big;
        r.m_bigIndex = m_big.size();
        m_big.push_back(&r);
        return;
    }
    r.m_placement = Renderer::Placement::Grid;
    r.m_cells = range;
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int y = range.y0; y <= range.y1; ++y) m_cells[Key(x, y)].push_back(&r);
    }
}

void VisibilityIndex::Unplace(Renderer& r) {
    if (r.m_placement == Renderer::Placement::Big) {
        m_big[r.m_bigIndex] = m_big.back();
        m_big[r.m_bigIndex]->m_bigIndex = r.m_bigIndex;
        m_big.pop_back();
    } else if (r.m_placement == Renderer::Placement::Grid) {
        const CellRange& range = r.m_cells;
        for (int x = range.x0; x <= range.x1; ++x) {
            for (int y = range.y0; y <= range.y1; ++y) {
                auto it = m_cells.find(Key(x, y));
                if (it == m_cells.end()) continue;
                std::vector<Renderer*>& cell = it->second;
                auto at = std::find(cell.begin(), cell.end(), &r);
                if (at != cell.end()) {
                    *at = cell.back();
                    cell.pop_back();
                }
                // Levels run far to the right: drop cells left behind.
                if (cell.empty()) m_cells.erase(it);
            }
        }
    }
    r.m_placement = Renderer::Placement::None;
}

void VisibilityIndex::Evaluate(Renderer& r, const std::vector<View>& views, std::vector<Renderer*>& flipped) {
    if (r.m_lookedAtPass == m_pass) return;
    r.m_lookedAtPass = m_pass;
    ++m_lookedAt;
    bool visible = false;
    if (r.m_placement != Renderer::Placement::None && r.isActiveAndEnabled() && !r.IsDestroyPending()) {
        const int layer = r.gameObject().layer();
        const Rect& b = r.m_placedBounds;
        for (const View& v : views) {
            if (layer >= 0 && layer < 32 && ((v.cullingMask >> layer) & 1u) && b.Overlaps(v.rect)) {
                visible = true;
                break;
            }
        }
    }
    if (visible != r.m_isVisible) {
        r.m_isVisible = visible;
        flipped.push_back(&r);
    }
}

void VisibilityIndex::LookAtAll(const std::vector<View>& views, std::vector<Renderer*>& flipped) {
    for (Renderer* r : m_all) Evaluate(*r, views, flipped);
}

void VisibilityIndex::LookIn(const Rect& area, const std::vector<View>& views, std::vector<Renderer*>& flipped) {
    CellRange range;
    if (!RangeOf(area, kMaxCellsPerQuery, range)) {
        LookAtAll(views, flipped);
        return;
    }
    for (int x = range.x0; x <= range.x1; ++x) {
        for (int y = range.y0; y <= range.y1; ++y) {
            auto it = m_cells.find(Key(x, y));
            if (it == m_cells.end()) continue;
            for (Renderer* r : it->second) Evaluate(*r, views, flipped);
        }
    }
}

void VisibilityIndex::Update(const std::vector<View>& views, std::vector<Renderer*>& flipped) {
    ++m_pass;
    m_lookedAt = 0;

    // What changed itself: new bounds, switched on or off, another layer.
    for (Renderer* r : m_everyFrame) {
        r->m_boundsDirty = true;
        Queue(*r);
    }
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        if (!m_queue[i]) continue;  // left the service meanwhile
        Renderer& r = *m_queue[i];
        r.m_queued = false;
        if (r.isActiveAndEnabled() && !r.IsDestroyPending())
            Place(r, r.worldBounds());
        else
            Unplace(r);
        Evaluate(r, views, flipped);
    }
    m_queue.clear();

    // What a camera uncovered or left behind. Views are paired by position
    // in the depth order; a renderer outside every changed piece is seen by
    // the same views as in the last pass, so its answer holds.
    std::vector<Rect>& areas = m_areas;
    areas.clear();
    bool viewsChanged = views.size() != m_lastViews.size();
    for (std::size_t i = 0; i < std::max(views.size(), m_lastViews.size()); ++i) {
        const View* now = i < views.size() ? &views[i] : nullptr;
        const View* before = i < m_lastViews.size() ? &m_lastViews[i] : nullptr;
        if (now && before && SameView(*now, *before)) continue;
        viewsChanged = true;
        if (now && before && now->cullingMask == before->cullingMask && Proper(now->rect) &&
            Proper(before->rect)) {
            Uncovered(before->rect, now->rect, areas);
            Uncovered(now->rect, before->rect, areas);
        } else {
            if (now) areas.push_back(now->rect);
            if (before) areas.push_back(before->rect);
        }
    }
    if (viewsChanged) {
        // Index loop: Evaluate never adds or removes big renderers.
        for (std::size_t i = 0; i < m_big.size(); ++i) Evaluate(*m_big[i], views, flipped);
        for (const Rect& area : areas) LookIn(area, views, flipped);
    }
    m_lastViews = views;
}

}  // namespace engine

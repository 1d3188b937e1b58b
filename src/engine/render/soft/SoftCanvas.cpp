/*
 * Turns drawing calls into a list of ops and draws them later, band by band. Begin must come
 * first, because it sets the frame that clips are cut to. Each call stores its arguments, the
 * current clip and the rows it may touch through Add. Flush then has the workers run Replay, which
 * only reads the shared list and target; bands cover separate rows, so the workers need no lock.
 */
#include "engine/render/soft/SoftCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine::soft {

SoftCanvas::SoftCanvas(int threads) : m_workers(std::max(0, threads)) {}

void SoftCanvas::Begin(const Target& target) {
    m_target = target;
    m_clip = {0, 0, target.width, target.height};
    m_ops.clear();
}

void SoftCanvas::SetClip(std::optional<PixelRect> clip) {
    const PixelRect whole{0, 0, m_target.width, m_target.height};
    m_clip = clip ? clip->Intersect(whole) : whole;
}

// Copies the current clip into the op, so a later SetClip leaves recorded ops alone. Rows 10 to 50
// under a clip of rows 20 to 40 are stored as 20 to 40; an op left without rows is dropped.
void SoftCanvas::Add(Op op, int rowsFrom, int rowsTo) {
    op.clip = m_clip;
    op.rowsFrom = std::max(rowsFrom, m_clip.y0);
    op.rowsTo = std::min(rowsTo, m_clip.y1);
    if (op.rowsFrom >= op.rowsTo || m_clip.empty()) return;
    m_ops.push_back(std::move(op));
}

void SoftCanvas::Fill(const PixelRect& rect, Tint color, Blend blend) {
    if (rect.empty()) return;
    Op op{};
    op.kind = Kind::Fill;
    op.blend = blend;
    op.tint = color;
    op.dest = rect;
    Add(std::move(op), rect.y0, rect.y1);
}

void SoftCanvas::Copy(std::shared_ptr<const SoftImage> image, const PixelRect& source, const PixelRect& dest,
                      Tint tint, Blend blend) {
    if (!image || source.empty() || dest.empty()) return;
    Op op{};
    const bool unscaled = source.x1 - source.x0 == dest.x1 - dest.x0 && source.y1 - source.y0 == dest.y1 - dest.y0;
    op.kind = unscaled ? Kind::Copy : Kind::Stretch;
    op.blend = blend;
    op.tint = tint;
    op.source = source;
    op.dest = dest;
    // The op shares ownership, so the picture lives until Flush clears the list, even if the
    // caller lets go of it.
    op.image = std::move(image);
    Add(std::move(op), dest.y0, dest.y1);
}

void SoftCanvas::Quad(std::shared_ptr<const SoftImage> image, const Vertex (&corners)[4], Tint tint, Blend blend) {
    AddShape(Kind::Quad, std::move(image), corners, 4, tint, blend);
}

void SoftCanvas::Triangle(std::shared_ptr<const SoftImage> image, const Vertex (&corners)[3], Tint tint,
                          Blend blend) {
    AddShape(Kind::Triangle, std::move(image), corners, 3, tint, blend);
}

void SoftCanvas::AddShape(Kind kind, std::shared_ptr<const SoftImage> image, const Vertex* corners, int count,
                          Tint tint, Blend blend) {
    Op op{};
    op.kind = kind;
    op.blend = blend;
    op.tint = tint;
    float top = corners[0].y, bottom = corners[0].y;
    for (int i = 0; i < count; ++i) {
        op.corners[i] = corners[i];
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    if (kind == Kind::Quad) {  // the implied fourth corner of the parallelogram
        // With y = 0, 10 and 30 at corners 0, 1 and 3, this one lies at 40; without it the bands
        // below row 30 could be skipped.
        const float y2 = corners[1].y + corners[3].y - corners[0].y;
        top = std::min(top, y2);
        bottom = std::max(bottom, y2);
    }
    op.image = std::move(image);
    // Widened outwards: 2.3 to 7.6 becomes rows 2 up to, not including, 9. A spare row costs
    // little, a missing one would leave a gap.
    Add(std::move(op), static_cast<int>(std::floor(top)), static_cast<int>(std::ceil(bottom)) + 1);
}

void SoftCanvas::Replay(int band) {
    const int y0 = band * m_bandRows, y1 = std::min(m_target.height, y0 + m_bandRows);
    for (const Op& op : m_ops) {
        if (op.rowsTo <= y0 || op.rowsFrom >= y1) continue;
        const PixelRect clip = op.clip.Intersect({0, y0, m_target.width, y1});
        switch (op.kind) {
            case Kind::Fill:
                FillRect(m_target, clip, op.dest, op.tint, op.blend);
                break;
            case Kind::Copy:
                // The soft:: is needed, since the member Copy hides the free function.
                soft::Copy(m_target, clip, *op.image, op.source, op.dest.x0, op.dest.y0, op.tint, op.blend);
                break;
            case Kind::Stretch:
                CopyScaled(m_target, clip, *op.image, op.source, op.dest, op.tint, op.blend);
                break;
            case Kind::Quad:
                Parallelogram(m_target, clip, op.image.get(), op.corners, op.tint, op.blend);
                break;
            case Kind::Triangle: {
                // The rasteriser takes an array of exactly three corners, while the op holds four.
                const Vertex t[3] = {op.corners[0], op.corners[1], op.corners[2]};
                soft::Triangle(m_target, clip, op.image.get(), t, op.tint, op.blend);
                break;
            }
        }
    }
}

void SoftCanvas::Flush() {
    if (!m_ops.empty() && m_target.pixels && m_target.height > 0) {
        // Rounded up so the last rows get a band: 100 rows make 7 bands, the last one rows 96 to
        // 99.
        const int bands = (m_target.height + m_bandRows - 1) / m_bandRows;
        m_workers.Run(bands, [this](int band) { Replay(band); });
    }
    // Done even when nothing was drawn, so ops never carry over into the next frame.
    m_ops.clear();
}

}  // namespace engine::soft

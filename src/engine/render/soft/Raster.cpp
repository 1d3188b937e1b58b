#include "engine/render/soft/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine::soft {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// x * f / 255, rounded (x, f in 0..255).
inline std::uint32_t Mul8(std::uint32_t x, std::uint32_t f) {
    const std::uint32_t t = x * f + 128;
    return (t + (t >> 8)) >> 8;
}

// The three colour channels of `px` times f / 255 (rounded); alpha dropped.
inline std::uint32_t ScaleRgb(std::uint32_t px, std::uint32_t f) {
    std::uint32_t rb = (px & 0xFF00FFu) * f + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = (px & 0x00FF00u) * f + 0x008000u;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return rb | g;
}

inline std::uint32_t Channel(std::uint32_t px, int shift) {
    return (px >> shift) & 0xFFu;
}

// All four channels of `px` times f / 255 (rounded).
inline std::uint32_t ScaleArgb(std::uint32_t px, std::uint32_t f) {
    return ScaleRgb(px, f) | (Mul8(px >> 24, f) << 24);
}

inline std::uint32_t SaturatingAdd(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t dst) {
    return kOpaque | (std::min(255u, r + Channel(dst, 16)) << 16) | (std::min(255u, g + Channel(dst, 8)) << 8) |
           std::min(255u, b + Channel(dst, 0));
}

// One premultiplied source pixel onto one frame pixel.
inline std::uint32_t BlendPlain(std::uint32_t src, std::uint32_t dst) {
    return kOpaque | ((src & 0xFFFFFFu) + ScaleRgb(dst, 255 - (src >> 24)));
}

// Pixel writers: one per blend and kind of tint, each a small function
// object, so the loops below are compiled once per writer with nothing
// decided per pixel. `src` is premultiplied.
struct CopyPlain {
    void operator()(std::uint32_t src, std::uint32_t& dst) const { dst = src | kOpaque; }
};
struct CopyTinted {
    std::uint32_t r, g, b;
    void operator()(std::uint32_t src, std::uint32_t& dst) const {
        dst = kOpaque | (Mul8(Channel(src, 16), r) << 16) | (Mul8(Channel(src, 8), g) << 8) |
              Mul8(Channel(src, 0), b);
    }
};
struct AlphaPlain {
    void operator()(std::uint32_t src, std::uint32_t& dst) const {
        const std::uint32_t a = src >> 24;
        if (a == 255)
            dst = src;
        else if (a != 0)
            dst = BlendPlain(src, dst);
    }
};
// A white tint with some transparency: a fade.
struct AlphaFaded {
    std::uint32_t alpha;
    void operator()(std::uint32_t src, std::uint32_t& dst) const {
        if ((src >> 24) == 0) return;
        dst = BlendPlain(ScaleArgb(src, alpha), dst);
    }
};
// A grey tint (the same factor on every colour channel) with any alpha: the
// flash's darkened picture, dimmed layers.
struct AlphaGrey {
    std::uint32_t grey, alpha;  // grey already times alpha
    void operator()(std::uint32_t src, std::uint32_t& dst) const {
        const std::uint32_t a = Mul8(src >> 24, alpha);
        if ((src >> 24) == 0) return;
        const std::uint32_t s = ScaleRgb(src, grey), d = ScaleRgb(dst, 255 - a);
        // Rounding may lift a channel to 256: add per channel, capped.
        dst = SaturatingAdd(Channel(s, 16), Channel(s, 8), Channel(s, 0), d);
    }
};
struct AlphaTinted {
    std::uint32_t r, g, b, alpha;  // colour factors already times alpha
    void operator()(std::uint32_t src, std::uint32_t& dst) const {
        if ((src >> 24) == 0) return;
        const std::uint32_t keep = 255 - Mul8(src >> 24, alpha);
        const std::uint32_t cr = std::min(255u, Mul8(Channel(src, 16), r) + Mul8(Channel(dst, 16), keep));
        const std::uint32_t cg = std::min(255u, Mul8(Channel(src, 8), g) + Mul8(Channel(dst, 8), keep));
        const std::uint32_t cb = std::min(255u, Mul8(Channel(src, 0), b) + Mul8(Channel(dst, 0), keep));
        dst = kOpaque | (cr << 16) | (cg << 8) | cb;
    }
};
struct AddTinted {
    std::uint32_t r, g, b;  // colour factors already times alpha
    void operator()(std::uint32_t src, std::uint32_t& dst) const {
        if ((src >> 24) == 0) return;
        dst = SaturatingAdd(Mul8(Channel(src, 16), r), Mul8(Channel(src, 8), g), Mul8(Channel(src, 0), b), dst);
    }
};

// Calls f with the writer for this blend and tint.
template <class F>
void WithWriter(Blend blend, Tint t, F&& f) {
    const std::uint32_t r = Mul8(t.r, t.a), g = Mul8(t.g, t.a), b = Mul8(t.b, t.a);
    switch (blend) {
        case Blend::Copy:
            if (t.r == 255 && t.g == 255 && t.b == 255)
                f(CopyPlain{});
            else
                f(CopyTinted{t.r, t.g, t.b});
            return;
        case Blend::Alpha:
            if (t.identity())
                f(AlphaPlain{});
            else if (t.r == 255 && t.g == 255 && t.b == 255)
                f(AlphaFaded{t.a});
            else if (t.r == t.g && t.g == t.b)
                f(AlphaGrey{r, t.a});
            else
                f(AlphaTinted{r, g, b, t.a});
            return;
        case Blend::Add:
            f(AddTinted{r, g, b});
            return;
    }
}

// A plain colour as a premultiplied pixel.
inline std::uint32_t Premultiplied(Tint c) {
    const std::uint32_t a = c.a;
    return (a << 24) | (Mul8(c.r, a) << 16) | (Mul8(c.g, a) << 8) | Mul8(c.b, a);
}

inline std::uint32_t* RowOf(const Target& t, int y) {
    return t.pixels + static_cast<ptrdiff_t>(y) * t.pitch;
}

PixelRect Bounds(const Target& t, const PixelRect& clip) {
    return clip.Intersect({0, 0, t.width, t.height});
}

}  // namespace

void FillRect(const Target& target, const PixelRect& clip, const PixelRect& rect, Tint color, Blend blend) {
    const PixelRect r = rect.Intersect(Bounds(target, clip));
    if (r.empty()) return;
    if (blend != Blend::Copy && color.a == 0) return;
    if (blend == Blend::Copy || (blend == Blend::Alpha && color.a == 255)) {
        const std::uint32_t px = kOpaque | (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
        for (int y = r.y0; y < r.y1; ++y) std::fill(RowOf(target, y) + r.x0, RowOf(target, y) + r.x1, px);
        return;
    }
    const std::uint32_t src = Premultiplied(color);
    WithWriter(blend == Blend::Alpha ? Blend::Alpha : blend, Tint{}, [&](auto write) {
        for (int y = r.y0; y < r.y1; ++y) {
            std::uint32_t* row = RowOf(target, y);
            for (int x = r.x0; x < r.x1; ++x) write(src, row[x]);
        }
    });
}

void Copy(const Target& target, const PixelRect& clip, const SoftImage& image, const PixelRect& source, int dx,
          int dy, Tint tint, Blend blend) {
    const PixelRect src = source.Intersect({0, 0, image.width(), image.height()});
    if (src.empty()) return;
    if (blend != Blend::Copy && tint.a == 0) return;
    // Where the source lands, cut to the frame and the clip.
    const int ox = dx - source.x0, oy = dy - source.y0;  // frame = source + offset
    const PixelRect dst =
        PixelRect{src.x0 + ox, src.y0 + oy, src.x1 + ox, src.y1 + oy}.Intersect(Bounds(target, clip));
    if (dst.empty()) return;
    const int sx0 = dst.x0 - ox, sx1 = dst.x1 - ox;
    const bool plain = tint.identity();
    WithWriter(blend, tint, [&](auto write) {
        for (int y = dst.y0; y < dst.y1; ++y) {
            const int sy = y - oy;
            const std::uint32_t* in = image.row(sy);
            std::uint32_t* out = RowOf(target, y) + ox;  // indexed by source x
            if (blend == Blend::Copy) {
                if (plain) {
                    std::memcpy(out + sx0, in + sx0, static_cast<size_t>(sx1 - sx0) * sizeof(std::uint32_t));
                } else {
                    for (int x = sx0; x < sx1; ++x) write(in[x], out[x]);
                }
                continue;
            }
            // Only the row's runs: transparent pixels cost nothing, opaque
            // runs drawn untinted are copied whole.
            for (const SoftImage::Run* run = image.runsBegin(sy); run != image.runsEnd(sy); ++run) {
                const int a = std::max<int>(run->x, sx0), b = std::min<int>(run->x + run->length, sx1);
                if (a >= b) continue;
                if (plain && blend == Blend::Alpha && run->opaque) {
                    std::memcpy(out + a, in + a, static_cast<size_t>(b - a) * sizeof(std::uint32_t));
                } else if (plain && blend == Blend::Alpha) {
                    for (int x = a; x < b; ++x) out[x] = BlendPlain(in[x], out[x]);
                } else {
                    for (int x = a; x < b; ++x) write(in[x], out[x]);
                }
            }
        }
    });
}

namespace {

// Mix of two premultiplied pixels, f/256 of the way from a to b.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

}  // namespace

void CopyScaled(const Target& target, const PixelRect& clip, const SoftImage& image, const PixelRect& source,
                const PixelRect& dest, Tint tint, Blend blend) {
    const PixelRect src = source.Intersect({0, 0, image.width(), image.height()});
    if (src.empty() || dest.empty() || !(src == source)) return;
    const PixelRect dst = dest.Intersect(Bounds(target, clip));
    if (dst.empty()) return;
    if (blend != Blend::Copy && tint.a == 0) return;
    const int sw = src.x1 - src.x0, sh = src.y1 - src.y0;
    const int dw = dest.x1 - dest.x0, dh = dest.y1 - dest.y0;
    // Each frame column's two source columns and the weight between them:
    // the frame pixel's centre mapped into the source, texel centres at .5.
    struct Column {
        int x0, x1;
        std::uint32_t weight;  // of x1, in 1/256
    };
    std::vector<Column> columns(static_cast<size_t>(dst.x1 - dst.x0));
    const double stepX = static_cast<double>(sw) / dw, stepY = static_cast<double>(sh) / dh;
    for (int x = dst.x0; x < dst.x1; ++x) {
        const double fx = std::clamp((x - dest.x0 + 0.5) * stepX - 0.5, 0.0, sw - 1.0);
        const int x0 = static_cast<int>(fx);
        columns[static_cast<size_t>(x - dst.x0)] = {src.x0 + x0, src.x0 + std::min(x0 + 1, sw - 1),
                                                    static_cast<std::uint32_t>((fx - x0) * 256)};
    }
    WithWriter(blend, tint, [&](auto write) {
        for (int y = dst.y0; y < dst.y1; ++y) {
            const double fy = std::clamp((y - dest.y0 + 0.5) * stepY - 0.5, 0.0, sh - 1.0);
            const int y0 = static_cast<int>(fy);
            const auto wy = static_cast<std::uint32_t>((fy - y0) * 256);
            const std::uint32_t* r0 = image.row(src.y0 + y0);
            const std::uint32_t* r1 = image.row(src.y0 + std::min(y0 + 1, sh - 1));
            std::uint32_t* out = RowOf(target, y) + dst.x0;
            for (size_t i = 0; i < columns.size(); ++i) {
                const Column& c = columns[i];
                const std::uint32_t top = Lerp(r0[c.x0], r0[c.x1], c.weight);
                const std::uint32_t bottom = Lerp(r1[c.x0], r1[c.x1], c.weight);
                write(Lerp(top, bottom, wy), out[i]);
            }
        }
    });
}

namespace {

// Pixel rows and spans covered by a convex polygon (corners in either
// winding): a pixel is covered when its centre is inside. Left and top edges
// are inside, right and bottom edges are not, so polygons sharing an edge
// (a quad's pieces, a fan's triangles) cover each pixel once.
class ConvexSpans {
public:
    ConvexSpans(const double (*points)[2], int count) : m_count(count) {
        double cx = 0, cy = 0;
        for (int i = 0; i < count; ++i) {
            cx += points[i][0];
            cy += points[i][1];
        }
        cx /= count;
        cy /= count;
        m_top = m_bottom = points[0][1];
        for (int i = 0; i < count; ++i) {
            const double* a = points[i];
            const double* b = points[(i + 1) % count];
            m_top = std::min(m_top, a[1]);
            m_bottom = std::max(m_bottom, a[1]);
            // Inward normal: A x + B y + C >= 0 inside.
            double A = -(b[1] - a[1]), B = b[0] - a[0];
            if (A * (cx - a[0]) + B * (cy - a[1]) < 0) {
                A = -A;
                B = -B;
            }
            m_edges[i] = {A, B, -(A * a[0] + B * a[1])};
        }
    }
    bool degenerate() const { return m_bottom - m_top <= 0; }
    int firstRow() const { return static_cast<int>(std::floor(m_top)); }
    int endRow() const { return static_cast<int>(std::ceil(m_bottom)) + 1; }

    // Covered pixels [xs, xe) of row y (pixel centre y + 0.5); false if none.
    bool Row(int y, int& xs, int& xe) const {
        const double yc = y + 0.5;
        double lo = -1e9, hi = 1e9;
        for (int i = 0; i < m_count; ++i) {
            const Edge& e = m_edges[i];
            const double rest = e.B * yc + e.C;
            if (std::fabs(e.A) < 1e-12) {
                // Horizontal edge: inside below a top edge (inclusive), above
                // a bottom one (exclusive).
                if (e.B > 0 ? rest < 0 : rest <= 0) return false;
                continue;
            }
            const double t = -rest / e.A;  // the edge's crossing of this row
            if (e.A > 0)
                lo = std::max(lo, t);  // a left edge: x >= t
            else
                hi = std::min(hi, t);  // a right edge: x < t
        }
        // Pixel centres x + 0.5 in [lo, hi).
        xs = static_cast<int>(std::ceil(lo - 0.5));
        xe = static_cast<int>(std::ceil(hi - 0.5));
        return xe > xs;
    }

private:
    struct Edge {
        double A = 0, B = 0, C = 0;
    };
    Edge m_edges[4];
    int m_count;
    double m_top = 0, m_bottom = 0;
};

// Picture texel (U, V) at any frame point, from three corners.
struct AffineMap {
    double u = 0, v = 0;  // at frame point (0, 0)
    double ux = 0, uy = 0, vx = 0, vy = 0;
    bool Solve(const Vertex& p0, const Vertex& p1, const Vertex& p2, int w, int h) {
        const double ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p2.x - p0.x, fy = p2.y - p0.y;
        const double det = ex * fy - ey * fx;
        if (std::fabs(det) < 1e-9) return false;
        const double du1 = (p1.u - p0.u) * w, du2 = (p2.u - p0.u) * w;
        const double dv1 = (p1.v - p0.v) * h, dv2 = (p2.v - p0.v) * h;
        ux = (du1 * fy - du2 * ey) / det;
        uy = (du2 * ex - du1 * fx) / det;
        vx = (dv1 * fy - dv2 * ey) / det;
        vy = (dv2 * ex - dv1 * fx) / det;
        u = p0.u * w - ux * p0.x - uy * p0.y;
        v = p0.v * h - vx * p0.x - vy * p0.y;
        return true;
    }
};

// Fills the covered spans, each pixel written by `write(src, dst)`, src
// being the nearest texel (or `fill` with no image).
template <class Write>
void FillConvex(const Target& target, const PixelRect& bounds, const ConvexSpans& spans, const SoftImage* image,
                const AffineMap& map, std::uint32_t fill, Write write) {
    const int y0 = std::max(bounds.y0, spans.firstRow()), y1 = std::min(bounds.y1, spans.endRow());
    const int w = image ? image->width() : 0, h = image ? image->height() : 0;
    for (int y = y0; y < y1; ++y) {
        int xs = 0, xe = 0;
        if (!spans.Row(y, xs, xe)) continue;
        xs = std::max(xs, bounds.x0);
        xe = std::min(xe, bounds.x1);
        if (xs >= xe) continue;
        std::uint32_t* out = RowOf(target, y);
        if (!image) {
            for (int x = xs; x < xe; ++x) write(fill, out[x]);
            continue;
        }
        const double cx = xs + 0.5, cy = y + 0.5;
        auto u = static_cast<float>(map.u + map.ux * cx + map.uy * cy);
        auto v = static_cast<float>(map.v + map.vx * cx + map.vy * cy);
        const auto du = static_cast<float>(map.ux), dv = static_cast<float>(map.vx);
        for (int x = xs; x < xe; ++x, u += du, v += dv) {
            const int tx = std::clamp(static_cast<int>(u), 0, w - 1);
            const int ty = std::clamp(static_cast<int>(v), 0, h - 1);
            write(image->at(tx, ty), out[x]);
        }
    }
}

void FillPolygon(const Target& target, const PixelRect& clip, const SoftImage* image, const Vertex* corners,
                 int count, const AffineMap& map, Tint tint, Blend blend) {
    const PixelRect bounds = Bounds(target, clip);
    if (bounds.empty()) return;
    double points[4][2];
    for (int i = 0; i < count; ++i) points[i][0] = corners[i].x, points[i][1] = corners[i].y;
    const ConvexSpans spans(points, count);
    if (spans.degenerate()) return;
    if (!image) {
        WithWriter(blend, Tint{},
                   [&](auto write) { FillConvex(target, bounds, spans, nullptr, map, Premultiplied(tint), write); });
        return;
    }
    WithWriter(blend, tint, [&](auto write) { FillConvex(target, bounds, spans, image, map, 0, write); });
}

}  // namespace

void Parallelogram(const Target& target, const PixelRect& clip, const SoftImage* image, const Vertex (&q)[4],
                   Tint tint, Blend blend) {
    AffineMap map;
    if (!map.Solve(q[0], q[1], q[3], image ? image->width() : 1, image ? image->height() : 1)) return;
    Vertex corners[4] = {q[0], q[1], q[1], q[3]};
    corners[2].x = q[1].x + q[3].x - q[0].x;
    corners[2].y = q[1].y + q[3].y - q[0].y;
    FillPolygon(target, clip, image, corners, 4, map, tint, blend);
}

void Triangle(const Target& target, const PixelRect& clip, const SoftImage* image, const Vertex (&t)[3],
              Tint tint, Blend blend) {
    AffineMap map;
    if (!map.Solve(t[0], t[1], t[2], image ? image->width() : 1, image ? image->height() : 1)) return;
    FillPolygon(target, clip, image, t, 3, map, tint, blend);
}

}  // namespace engine::soft

#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine::PolygonDecomposition {

namespace {

constexpr float kWeld = 1e-4f;     // corners nearer than this are one corner, metres
constexpr float kMinArea = 1e-6f;  // square metres
constexpr float kTwoPi = 2.0f * kPi;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Removes repeated and collinear corners of a closed outline.
std::vector<Vec2> Clean(const std::vector<Vec2>& in) {
    std::vector<Vec2> out;
    for (Vec2 p : in) {
        if (out.empty() || (p - out.back()).SqrLength() > kWeld * kWeld) out.push_back(p);
    }
    while (out.size() > 1 && (out.front() - out.back()).SqrLength() <= kWeld * kWeld) out.pop_back();
    bool removed = true;
    while (removed && out.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            const Vec2 prev = out[(i + out.size() - 1) % out.size()];
            const Vec2 next = out[(i + 1) % out.size()];
            const Vec2 e1 = out[i] - prev, e2 = next - out[i];
            // Collinear relative to the edge lengths (a sine below 1e-6).
            if (std::fabs(Cross(e1, e2)) <= 1e-6f * e1.Length() * e2.Length()) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    return out;
}

// True for a counter-clockwise outline whose corners all turn left once round.
bool IsConvex(const std::vector<Vec2>& poly) {
    const size_t n = poly.size();
    float turning = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 e1 = poly[i] - poly[(i + n - 1) % n];
        const Vec2 e2 = poly[(i + 1) % n] - poly[i];
        if (Cross(e1, e2) <= 0) return false;
        turning += std::atan2(Cross(e1, e2), Vec2::Dot(e1, e2));
    }
    return std::fabs(turning - kTwoPi) < 1e-3f;
}

// Cuts a convex counter-clockwise outline into fans of at most maxVertices.
void SplitConvex(const std::vector<Vec2>& poly, int maxVertices, std::vector<std::vector<Vec2>>& pieces) {
    const size_t n = poly.size();
    const size_t maxV = static_cast<size_t>(std::max(3, maxVertices));
    if (n <= maxV) {
        pieces.push_back(poly);
        return;
    }
    for (size_t k = 1; k + 1 < n; k += maxV - 2) {
        std::vector<Vec2> piece{poly[0]};
        for (size_t j = k; j < n && j <= k + maxV - 2; ++j) piece.push_back(poly[j]);
        if (piece.size() >= 3) pieces.push_back(std::move(piece));
    }
}

// Whether segments pq and rs share a point.
bool SegmentsMeet(Vec2 p, Vec2 q, Vec2 r, Vec2 s) {
    const float d1 = Cross(q - p, r - p), d2 = Cross(q - p, s - p);
    const float d3 = Cross(s - r, p - r), d4 = Cross(s - r, q - r);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto onSegment = [](Vec2 a, Vec2 b, Vec2 c) {  // c on ab, given collinear
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    return (d1 == 0 && onSegment(p, q, r)) || (d2 == 0 && onSegment(p, q, s)) ||
           (d3 == 0 && onSegment(r, s, p)) || (d4 == 0 && onSegment(r, s, q));
}

// No two edges meet except neighbours at their shared corner.
bool IsSimple(const std::vector<Vec2>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours
            if (SegmentsMeet(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) return false;
        }
    }
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple outline; false when no ear is
// left to cut (the outline crosses itself).
bool EarClip(std::vector<Vec2> poly, std::vector<std::vector<Vec2>>& triangles) {
    std::vector<std::vector<Vec2>> out;
    while (poly.size() > 3) {
        const size_t n = poly.size();
        bool cut = false;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            if (Cross(b - a, c - b) <= 0) continue;  // reflex corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                const Vec2 p = poly[j];
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        if (!cut) return false;
    }
    if (Cross(poly[1] - poly[0], poly[2] - poly[1]) <= 0) return false;
    out.push_back(poly);
    for (auto& t : out) triangles.push_back(std::move(t));
    return true;
}

}  // namespace

std::vector<Vec2> ConvexHull(std::vector<Vec2> points, float weld) {
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> unique;
    for (Vec2 p : points) {
        bool near = false;
        for (Vec2 q : unique) {
            if ((p - q).SqrLength() < weld * weld) {
                near = true;
                break;
            }
        }
        if (!near) unique.push_back(p);
    }
    if (unique.size() < 3) return unique;
    std::vector<Vec2> hull(unique.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], unique[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = unique[i];
    }
    for (size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(hull[k - 1] - hull[k - 2], unique[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = unique[i];
    }
    hull.resize(k - 1);
    return hull;
}

bool OrderAsHull(Vec2* points, int count, float weld) {
    if (count < 3) return false;
    // No two corners welded, no three so nearly in line that ConvexHull's
    // own sign tests could go the other way (its crosses are taken from
    // other corners, so they round differently): at least a thousandth of
    // the sine of a right angle between any two edges from one corner.
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const Vec2 a = points[j] - points[i];
            if (a.SqrLength() < weld * weld) return false;
            for (int k = j + 1; k < count; ++k) {
                const Vec2 b = points[k] - points[i];
                const float cross = Cross(a, b);
                if (cross * cross <= 1e-6f * a.SqrLength() * b.SqrLength()) return false;
            }
        }
    }
    // Convex: every turn along the outline the same way.
    float turn = 0;
    for (int i = 0; i < count; ++i) {
        const Vec2 p = points[i], q = points[(i + 1) % count], r = points[(i + 2) % count];
        const float c = Cross(q - p, r - q);
        if (turn == 0)
            turn = c;
        else if ((c > 0) != (turn > 0))
            return false;
    }
    // ConvexHull's order: counter-clockwise from the lowest-leftmost corner.
    if (turn < 0) std::reverse(points, points + count);
    const auto lowest = [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    std::rotate(points, std::min_element(points, points + count, lowest), points + count);
    return true;
}

float DoubleSignedArea(std::span<const Vec2> polygon) {
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) area += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return area;
}

std::vector<std::vector<Vec2>> Decompose(const std::vector<Vec2>& points, int maxVertices,
                                         std::string& problem) {
    std::vector<std::vector<Vec2>> pieces;
    std::vector<Vec2> poly = Clean(points);
    if (poly.size() < 3) {
        problem = "needs at least 3 distinct, non-collinear points";
        return pieces;
    }
    const float area2 = DoubleSignedArea(poly);
    if (std::fabs(area2) * 0.5f < kMinArea) {
        problem = "has no area";
        return pieces;
    }
    if (area2 < 0) std::reverse(poly.begin(), poly.end());
    const bool simple = IsSimple(poly);
    if (simple && IsConvex(poly)) {
        SplitConvex(poly, maxVertices, pieces);
        return pieces;
    }
    if (simple && EarClip(poly, pieces)) return pieces;
    pieces.clear();
    problem = "crosses itself; its convex hull is used instead";
    std::vector<Vec2> hull = ConvexHull(poly, kWeld);
    if (hull.size() >= 3) SplitConvex(hull, maxVertices, pieces);
    return pieces;
}

}  // namespace engine::PolygonDecomposition

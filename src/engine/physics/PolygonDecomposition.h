#pragma once
// Geometry helpers for polygon colliders: convex hulls and the split of a
// simple polygon into convex pieces small enough for the physics library.
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::PolygonDecomposition {

// Counter-clockwise hull without collinear points; points closer than `weld`
// count as one. Fewer than 3 points back means the input has no area.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points, float weld);

// ConvexHull's answer without its work, for the common case of corners that
// already are their own hull (a box, a triangle): when the `count` points
// form a strictly convex polygon, in either winding, with every two corners
// at least `weld` apart and no three nearly in line, reorders them in place
// exactly as ConvexHull would return them and says true. Otherwise leaves
// them as they are and says false (ask ConvexHull).
bool OrderAsHull(Vec2* points, int count, float weld);

// Twice the signed area (positive when counter-clockwise).
float DoubleSignedArea(std::span<const Vec2> polygon);

// Splits the outline `points` (any winding, not closed by a repeated point)
// into convex pieces of at most `maxVertices` corners. A polygon that crosses
// itself is replaced by its hull and `problem` says so; one with fewer than
// three distinct corners or no area gives no pieces and a `problem`.
std::vector<std::vector<Vec2>> Decompose(const std::vector<Vec2>& points, int maxVertices,
                                         std::string& problem);

}  // namespace engine::PolygonDecomposition

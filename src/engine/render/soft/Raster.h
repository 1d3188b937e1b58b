#pragma once
// The software rasteriser's drawing operations, on one frame of 32-bit
// pixels (0x..RRGGBB; the top byte is written as 0xFF and never read).
//
// Every operation draws only inside `clip` (half-open pixel rectangle), so a
// frame can be drawn in horizontal bands on several threads at once, each
// band replaying the same operations with its own clip (SoftCanvas).
//
// Blending follows the usual straight-alpha rules, with the picture's colour
// and alpha first multiplied by the tint:
//   Alpha: dst = src x srcA + dst x (1 - srcA)
//   Add:   dst = dst + src x srcA (saturating)
//   Copy:  dst = src (alpha ignored)
// Rounding is to the nearest level, so results agree with SDL's own
// software blitters to within a level or two.
#include <cstdint>

#include "engine/render/soft/SoftImage.h"

namespace engine::soft {

struct Target {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int width = 0, height = 0;
};

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelRect&) const = default;
    PixelRect Intersect(const PixelRect& o) const;
};

enum class Blend : std::uint8_t { Copy, Alpha, Add };

// Multiplies a picture's colour and alpha (255: unchanged).
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// A corner of a textured quad: pixel position (origin top-left) and picture
// coordinates as fractions of the picture (0..1 across, 0..1 down).
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
};

// A rectangle of one colour (straight alpha in `color.a`).
void FillRect(const Target& target, const PixelRect& clip, const PixelRect& rect, Tint color, Blend blend);

// Copies image pixels [sx, sx+w) x [sy, sy+h) to (dx, dy) at their own size.
void Copy(const Target& target, const PixelRect& clip, const SoftImage& image, const PixelRect& source, int dx,
          int dy, Tint tint, Blend blend);

// Copies a source rectangle of the image stretched over `dest`, sampled
// bilinearly (texel centres, clamped to the source rectangle).
void CopyScaled(const Target& target, const PixelRect& clip, const SoftImage& image, const PixelRect& source,
                const PixelRect& dest, Tint tint, Blend blend);

// A parallelogram given by three corners: q[0], q[1] and q[3], the picture
// mapped through them; q[2] = q[1] + q[3] - q[0] is implied. Pixels whose
// centres lie inside are drawn (left and top edges in, right and bottom
// edges out, so shapes sharing an edge meet without gaps or overlap), the
// picture sampled at the nearest texel. With no image the shape is filled
// with the tint's colour.
void Parallelogram(const Target& target, const PixelRect& clip, const SoftImage* image, const Vertex (&q)[4],
                   Tint tint, Blend blend);

// A triangle, by the same rules.
void Triangle(const Target& target, const PixelRect& clip, const SoftImage* image, const Vertex (&t)[3],
              Tint tint, Blend blend);

}  // namespace engine::soft

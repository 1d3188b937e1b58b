/*
 * Maps an item's corners to output pixels, picks a raster of its picture at the matching size, and
 * splits the quad into one piece per texture repeat. BeginWorld or BeginScreen must come before
 * Draw or Missing, since both the corner mapping and the raster size depend on the mode they set.
 * Draw sends untextured items to DrawPlain and the others to DrawPieces, which has one path for
 * upright rectangles and one for general parallelograms. Each path can write to the canvas or to
 * SDL.
 */
#include "engine/render/QuadDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteLoader.h"

namespace engine {
namespace {

// More repeats than this in one item is broken data (a runaway texture
// scale), not a picture anyone could see.
constexpr double kMaxPieces = 4096;

SDL_Color Bytes(const Color& c) {
    return {c.R8(), c.G8(), c.B8(), c.A8()};
}

soft::Tint TintOf(SDL_Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

void QuadDrawer::BeginWorld(Rect view, SDL_FRect pixels, float pixelsPerUnit) {
    m_screen = false;
    m_view = view;
    m_pixels = pixels;
    m_ppu = pixelsPerUnit;
}

void QuadDrawer::BeginScreen(int outputHeight) {
    m_screen = true;
    m_outputHeight = outputHeight;
}

// Both modes flip y, since items count upwards and SDL downwards. With a view from y = 0 to 10 at
// 100 pixels per unit and a pixel origin of 0, y = 10 lands on row 0 and y = 0 on row 1000.
QuadDrawer::Corner QuadDrawer::ToPixels(Vec2 p) const {
    if (m_screen) return {p.x, static_cast<float>(m_outputHeight) - p.y};
    return {m_pixels.x + (p.x - m_view.x) * m_ppu, m_pixels.y + (m_view.y + m_view.height - p.y) * m_ppu};
}

// Output pixels per picture pixel: a picture of 128 pixels per unit in a view of 64 is rastered at
// 0.5. An item without a positive density counts as 128, which also avoids dividing by zero.
float QuadDrawer::RasterScale(const DrawItem& item) const {
    const float ppu = item.pixelsPerUnit > 0 ? item.pixelsPerUnit : 128;
    return m_screen ? 1.0f : m_ppu / ppu;
}

bool QuadDrawer::Missing(const DrawItem& item, TextureCache::Request& out) const {
    if (item.texture == kNoTexture) return false;
    const ArtImage* art = m_sprites.Get(item.texture);
    if (!art) return false;
    // Must compute the size exactly as Draw does, or the picture prepared from this request would
    // not be the one Draw asks for.
    const auto [w, h] = m_textures.RasterSize(*art, RasterScale(item));
    if (m_textures.Has(item.texture, w, h)) return false;
    out = {item.texture, w, h};
    return true;
}

void QuadDrawer::Draw(const DrawItem& item) {
    Corner q[4];
    for (int i = 0; i < 4; ++i) q[i] = ToPixels(item.corners[static_cast<size_t>(i)]);
    if (item.texture == kNoTexture) {
        DrawPlain(item, q);
        return;
    }
    const ArtImage* art = m_sprites.Get(item.texture);
    if (!art) return;
    const auto [w, h] = m_textures.RasterSize(*art, RasterScale(item));
    const TextureCache::Entry* picture = m_textures.Get(item.texture, w, h);
    if (!picture) return;
    // Below 1/512 the phase is under half a step of an 8-bit channel, so the second pass is
    // skipped. A null silhouette tells DrawPieces to use the full tint.
    const TextureCache::Entry* silhouette =
        item.fillPhase > 1.0f / 512 ? m_textures.Get(item.texture, w, h, true) : nullptr;
    DrawPieces(item, q, *picture, silhouette);
}

namespace {

// Narrows an unscaled copy to the picture's content: the transparent margin
// left out would blend to the very pixels already there (silhouettes share
// the picture's alpha, so its content too). False when nothing is left.
bool ClipToContent(const TextureCache::Entry& picture, SDL_Rect& src, SDL_Rect& dst) {
    // Works only when source and destination have equal sizes, because the same shift is applied
    // to both. With src.x = 0, width 100, content from 10 to 60 and dst.x = 200, the copy becomes
    // 50 wide at dst.x = 210. The destination is computed first, as it needs the old source
    // origin.
    const int x0 = std::max(src.x, picture.contentX), y0 = std::max(src.y, picture.contentY);
    const int x1 = std::min(src.x + src.w, picture.contentX + picture.contentW);
    const int y1 = std::min(src.y + src.h, picture.contentY + picture.contentH);
    if (x1 <= x0 || y1 <= y0) return false;
    dst = {dst.x + (x0 - src.x), dst.y + (y0 - src.y), x1 - x0, y1 - y0};
    src = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

void QuadDrawer::DrawPlain(const DrawItem& item, const Corner (&q)[4]) {
    // A flat colour can be blended towards the fill directly, so no silhouette pass is needed.
    // Alpha stays the item's own, as in the textured path.
    Color c = Color::Lerp(item.color, item.fillColor, std::clamp(item.fillPhase, 0.0f, 1.0f));
    c.a = item.color.a;
    const SDL_Color bytes = Bytes(c);
    ++m_pieces;
    if (m_canvas) {
        soft::Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {q[i].x, q[i].y, 0, 0};
        m_canvas->Quad(nullptr, v, TintOf(bytes), soft::Blend::Alpha);
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{q[i].x, q[i].y}, bytes, {0, 0}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, nullptr, v, 4, kIndices, 6);
}

void QuadDrawer::DrawPieces(const DrawItem& item, const Corner (&q)[4], const TextureCache::Entry& picture,
                            const TextureCache::Entry* silhouette) {
    const double u0 = item.u0, u1 = item.u1, v0 = item.v0, v1 = item.v1;
    // The ordered bounds drive the loops over repeats, while u0, u1, v0 and v1 keep their
    // direction so that a mirrored item still maps to the right edges.
    const double ua = std::min(u0, u1), ub = std::max(u0, u1);
    const double va = std::min(v0, v1), vb = std::max(v0, v1);
    // An empty span covers no texels and would make the divisions by u1 - u0 or v1 - v0 below
    // meaningless.
    if (ub - ua < 1e-7 || vb - va < 1e-7) return;
    // Counts the columns and rows touched, including partial ones: u from 0.5 to 2.5 touches
    // three. The product is kept in double, so a huge scale cannot overflow before it is refused.
    if ((std::ceil(ub) - std::floor(ua)) * (std::ceil(vb) - std::floor(va)) > kMaxPieces) {
        Log::Warningf("A picture repeated {:.0f} x {:.0f} times was not drawn (texture scale too large?)",
                      ub - ua, vb - va);
        return;
    }

    const float phase = std::clamp(item.fillPhase, 0.0f, 1.0f);
    const bool flash = silhouette != nullptr;
    Color base = item.color;
    // With a white tint, a red fill and phase 0.25, the picture is tinted (0.75, 0.75, 0.75) and
    // the silhouette (0.25, 0, 0), both with the item's alpha.
    if (flash) base = {base.r * (1 - phase), base.g * (1 - phase), base.b * (1 - phase), base.a};
    const Color fill{item.fillColor.r * phase, item.fillColor.g * phase, item.fillColor.b * phase,
                     item.color.a};
    const SDL_Color baseBytes = Bytes(base), fillBytes = Bytes(fill);

    // Accepts only upright quads within a hundredth of a pixel that are not mirrored, either by
    // their corners or by their texture coordinates, because the copies below need positive widths
    // and heights.
    const bool axisAligned = std::fabs(q[0].y - q[1].y) < 0.01f && std::fabs(q[3].y - q[2].y) < 0.01f &&
                             std::fabs(q[0].x - q[3].x) < 0.01f && std::fabs(q[1].x - q[2].x) < 0.01f &&
                             q[1].x > q[0].x && q[0].y > q[3].y && u1 > u0 && v1 > v0;
    const double W = picture.width, H = picture.height;

    // An opaque picture drawn opaque needs no blending: a plain copy is
    // several times cheaper for the software renderer (full-screen layers).
    const bool plainCopy = picture.opaque && baseBytes.a == 255;
    // If an image for either pass is unavailable, the whole item is left out; the darkened first
    // pass alone would look wrong.
    if (m_canvas && (!picture.soft || (flash && !silhouette->soft))) return;
    SDL_Texture* texture = m_canvas ? nullptr : m_textures.TextureOf(picture);
    SDL_Texture* flashTexture = m_canvas || !flash ? nullptr : m_textures.TextureOf(*silhouette);
    if (!m_canvas && (!texture || (flash && !flashTexture))) return;
    // Blend mode and modulation stay on an SDL texture between draws, and cached textures are
    // shared between items, so they are set again for every item.
    if (!m_canvas) SDL_SetTextureBlendMode(texture, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (axisAligned) {
        if (!m_canvas) {
            SDL_SetTextureColorMod(texture, baseBytes.r, baseBytes.g, baseBytes.b);
            SDL_SetTextureAlphaMod(texture, baseBytes.a);
            if (flash) {
                SDL_SetTextureColorMod(flashTexture, fillBytes.r, fillBytes.g, fillBytes.b);
                SDL_SetTextureAlphaMod(flashTexture, fillBytes.a);
            }
        }
        const double left = q[0].x, right = q[1].x, top = q[3].y, bottom = q[0].y;
        // Drawn at the picture's own size: place texels on whole pixels so
        // every piece is an unscaled copy and repeats meet without seams.
        const bool unit = std::fabs((right - left) - (u1 - u0) * W) < 0.6 &&
                          std::fabs((bottom - top) - (v1 - v0) * H) < 0.6;
        // The pixel where u = 0 and v = 0 would fall. With W = 100, left = 50.3 and u0 = 0.25 the
        // origin is 25, so u = 0.25 lands on 50 and u = 1 on 125.
        const double originX = std::round(left - u0 * W), originY = std::round(top - v0 * H);
        // Neighbouring pieces pass the same u for their common edge and so get the same pixel,
        // leaving neither gap nor overlap in the scaled case either.
        auto pixelX = [&](double u) {
            return unit ? originX + std::round(u * W)
                        : std::round(left + (u - u0) / (u1 - u0) * (right - left));
        };
        auto pixelY = [&](double v) {
            return unit ? originY + std::round(v * H)
                        : std::round(top + (v - v0) / (v1 - v0) * (bottom - top));
        };
        // k is the number of the repeat and may be negative. For u from -0.25 to 0.5 with W = 100,
        // k = -1 covers source columns 75 to 100 and k = 0 covers 0 to 50.
        for (double k = std::floor(ua); k < ub; ++k) {
            const double a = std::max(ua, k), b = std::min(ub, k + 1);
            // Floating-point error can leave a sliver beyond a whole repeat; it holds nothing to
            // draw.
            if (b - a < 1e-7) continue;
            const int sx0 = static_cast<int>(std::round(a * W) - k * W);
            const int sx1 = static_cast<int>(std::round(b * W) - k * W);
            const int dx0 = static_cast<int>(pixelX(a)), dx1 = static_cast<int>(pixelX(b));
            for (double m = std::floor(va); m < vb; ++m) {
                const double c = std::max(va, m), d = std::min(vb, m + 1);
                if (d - c < 1e-7) continue;
                const int sy0 = static_cast<int>(std::round(c * H) - m * H);
                const int sy1 = static_cast<int>(std::round(d * H) - m * H);
                const int dy0 = static_cast<int>(pixelY(c)), dy1 = static_cast<int>(pixelY(d));
                SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
                SDL_Rect dst{dx0, dy0, dx1 - dx0, dy1 - dy0};
                // Rounding can shrink a thin piece to zero pixels in the source or the
                // destination.
                if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
                // Trimming to the content is limited to unscaled pieces, as stretched ones would
                // need their offsets scaled.
                if (src.w == dst.w && src.h == dst.h && !ClipToContent(picture, src, dst)) continue;
                ++m_pieces;
                if (m_canvas) {
                    const soft::PixelRect from{src.x, src.y, src.x + src.w, src.y + src.h};
                    const soft::PixelRect to{dst.x, dst.y, dst.x + dst.w, dst.y + dst.h};
                    m_canvas->Copy(picture.soft, from, to, TintOf(baseBytes),
                                   plainCopy ? soft::Blend::Copy : soft::Blend::Alpha);
                    if (flash) m_canvas->Copy(silhouette->soft, from, to, TintOf(fillBytes), soft::Blend::Add);
                    continue;
                }
                SDL_RenderCopy(m_renderer, texture, &src, &dst);
                if (flash) SDL_RenderCopy(m_renderer, flashTexture, &src, &dst);
            }
        }
        return;
    }

    // General parallelogram: P(t, s) = q0 + (q1 - q0) t + (q3 - q0) s, with t
    // along u (u0 at t = 0) and s up from the bottom edge (v1 at s = 0).
    // SDL takes the tint per vertex here, the canvas as it is.
    if (!m_canvas) {
        // Clears the modulation an axis-aligned draw may have left on the shared texture, so it
        // cannot combine with the vertex tint.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        if (flash) {
            SDL_SetTextureColorMod(flashTexture, 255, 255, 255);
            SDL_SetTextureAlphaMod(flashTexture, 255);
        }
    }
    auto at = [&](double t, double s) {
        return SDL_FPoint{static_cast<float>(q[0].x + (q[1].x - q[0].x) * t + (q[3].x - q[0].x) * s),
                          static_cast<float>(q[0].y + (q[1].y - q[0].y) * t + (q[3].y - q[0].y) * s)};
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    for (double k = std::floor(ua); k < ub; ++k) {
        const double a = std::max(ua, k), b = std::min(ub, k + 1);
        if (b - a < 1e-7) continue;
        // Dividing by the signed span handles mirroring: with u0 = 1 and u1 = 0, a = 0 gives t =
        // 1, so the picture's left column lands on the quad's right side.
        const double ta = (a - u0) / (u1 - u0), tb = (b - u0) / (u1 - u0);
        for (double m = std::floor(va); m < vb; ++m) {
            const double c = std::max(va, m), d = std::min(vb, m + 1);
            if (d - c < 1e-7) continue;
            const double sc = (c - v1) / (v0 - v1), sd = (d - v1) / (v0 - v1);
            // Subtracting the repeat number brings the coordinates back into 0..1, the range of a
            // single picture.
            const float ta_u = static_cast<float>(a - k), tb_u = static_cast<float>(b - k);
            const float tc_v = static_cast<float>(c - m), td_v = static_cast<float>(d - m);
            SDL_Vertex verts[4] = {
                {at(ta, sc), baseBytes, {ta_u, tc_v}},
                {at(tb, sc), baseBytes, {tb_u, tc_v}},
                {at(tb, sd), baseBytes, {tb_u, td_v}},
                {at(ta, sd), baseBytes, {ta_u, td_v}},
            };
            ++m_pieces;
            if (m_canvas) {
                soft::Vertex corners[4];
                for (int i = 0; i < 4; ++i)
                    corners[i] = {verts[i].position.x, verts[i].position.y, verts[i].tex_coord.x,
                                  verts[i].tex_coord.y};
                m_canvas->Quad(picture.soft, corners, TintOf(baseBytes), soft::Blend::Alpha);
                if (flash) m_canvas->Quad(silhouette->soft, corners, TintOf(fillBytes), soft::Blend::Add);
                continue;
            }
            SDL_RenderGeometry(m_renderer, texture, verts, 4, kIndices, 6);
            if (flash) {
                // The flash pass reuses the same corners with another colour; the vertices are
                // rebuilt for each piece, so the change does not carry over.
                for (SDL_Vertex& v : verts) v.color = fillBytes;
                SDL_RenderGeometry(m_renderer, flashTexture, verts, 4, kIndices, 6);
            }
        }
    }
}

}  // namespace engine

/*
 * Turns a frame's draw commands into pixels, either through SDL or on the engine's rasteriser when
 * a canvas is given. Paint walks the commands in order: it skips what cannot show, works out the
 * clip, fetches the picture, then copies upright quads, copies masked pictures band by band, and
 * sends the rest as triangles. Text pictures are cached by id in m_text, and m_frame, raised once
 * per paint, stamps their last use. Cleaning up comes after the drawing, so nothing fetched during
 * a paint is dropped before that paint has used it.
 */
#include "engine/ui/UiPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/TextureCache.h"
#include "engine/render/soft/SoftCanvas.h"
#include "engine/ui/ArtRaster.h"
#include "engine/ui/TextImage.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {
namespace {

// Baked tints unused for this many paints are dropped.
constexpr long kKeepBakedPaints = 300;

SDL_Color Bytes(const Color& c) {
    return {c.R8(), c.G8(), c.B8(), c.A8()};
}

}  // namespace

// Finds or creates the cache entry for a text picture and makes just the form asked for, so one
// entry may come to hold both an SDL texture and a rasteriser image. The returned pointer leads
// into m_text; an unordered_map keeps its elements in place when it grows, so the pointer lasts
// until that entry is erased.
const UiPainter::TextTexture* UiPainter::TextFor(SDL_Renderer& renderer,
                                                 const std::shared_ptr<const TextImage>& picture,
                                                 bool forCanvas) {
    const TextImage& image = *picture;
    auto it = m_text.find(image.id);
    if (it == m_text.end()) {
        // A picture without a surface gets no entry, and the caller then skips the command.
        if (!image.surface) return nullptr;
        it = m_text.emplace(image.id, TextTexture{nullptr, nullptr, m_frame, picture}).first;
    }
    TextTexture& t = it->second;
    // Stamped before the picture is made, so an entry whose preparation fails stays in the cache
    // and the next request tries again.
    t.lastUsed = m_frame;
    if (forCanvas && !t.soft) {
        t.soft = soft::SoftImage::FromSurface(image.surface);
        if (!t.soft) {
            Log::Errorf("A text picture could not be prepared for drawing: {}", SDL_GetError());
            return nullptr;
        }
    }
    if (!forCanvas && !t.texture) {
        t.texture = SDL_CreateTextureFromSurface(&renderer, image.surface);
        if (!t.texture) {
            Log::Errorf("A text picture could not be made into a texture: {}", SDL_GetError());
            return nullptr;
        }
        // Set outright because SDL gives a new texture the blend mode of its surface, and glyph
        // edges need alpha blending.
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
    return &t;
}

// The weak pointer expires once nobody shares the picture any more, and its id will then not be
// asked for through that picture again. Commands in the current draw list hold their text by
// shared pointer, so entries for text just painted survive this call.
void UiPainter::DropReplacedText() {
    for (auto it = m_text.begin(); it != m_text.end();) {
        if (it->second.image.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_text.erase(it);
        } else {
            ++it;
        }
    }
}

// Destroys textures, so it may run only while their renderer is alive; Forget is the way out
// otherwise. An entry goes when more than keepFrames paints have passed: with 600, one last used
// in paint 100 is kept in paint 700 and dropped in paint 701.
void UiPainter::Trim(long keepFrames) {
    for (auto it = m_text.begin(); it != m_text.end();) {
        if (it->second.lastUsed + keepFrames < m_frame) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_text.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// Corners are already flipped to SDL's space, where y grows downwards, so an upright quad has its
// bottom corners at the larger y.
struct Quad {
    SDL_FPoint bl, br, tr, tl;
    Vec2 uvMin, uvMax;  // picture fractions from the top-left
};

// Also demands that neither the corners nor the texture range are mirrored or empty. The copy
// functions subtract left from right and top from bottom and rely on this; a flipped quad fails
// here and is drawn as triangles instead.
bool AxisAligned(const Quad& q) {
    return std::fabs(q.bl.y - q.br.y) < 0.01f && std::fabs(q.tl.y - q.tr.y) < 0.01f &&
           std::fabs(q.bl.x - q.tl.x) < 0.01f && std::fabs(q.br.x - q.tr.x) < 0.01f && q.br.x > q.bl.x &&
           q.bl.y > q.tl.y && q.uvMax.x > q.uvMin.x && q.uvMax.y > q.uvMin.y;
}

// Copies (or fills) an axis-aligned quad; false when there is nothing to draw.
bool CopyQuad(SDL_Renderer& r, SDL_Texture* texture, int tw, int th, const Quad& q, SDL_Color color) {
    const float left = q.bl.x, right = q.br.x, top = q.tl.y, bottom = q.bl.y;
    if (!texture) {
        // Opaque fills need no blending (several times faster in software).
        SDL_SetRenderDrawBlendMode(&r, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(&r, color.r, color.g, color.b, color.a);
        const SDL_FRect rect{left, top, right - left, bottom - top};
        SDL_RenderFillRectF(&r, &rect);
        // Puts back the blend mode Paint chose at its start, which an opaque fill has just
        // switched off.
        SDL_SetRenderDrawBlendMode(&r, SDL_BLENDMODE_BLEND);
        return true;
    }
    // Both edges are rounded and the size is their difference, so neighbouring slices of one
    // picture meet at the same pixel without a gap or overlap. With a width of 100, fractions 0.25
    // to 0.5 give x 25 and width 25.
    SDL_Rect src{static_cast<int>(std::lround(q.uvMin.x * static_cast<float>(tw))),
                 static_cast<int>(std::lround(q.uvMin.y * static_cast<float>(th))), 0, 0};
    src.w = static_cast<int>(std::lround(q.uvMax.x * static_cast<float>(tw))) - src.x;
    src.h = static_cast<int>(std::lround(q.uvMax.y * static_cast<float>(th))) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;
    const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
    // At its own size: a copy on whole pixels, no resampling blur.
    const bool unit = std::fabs((right - left) - static_cast<float>(src.w)) < 0.6f &&
                      std::fabs((bottom - top) - static_cast<float>(src.h)) < 0.6f;
    // Rounding both edges of a quad at its own size could stretch it by a pixel. A 32 pixel source
    // on a quad from 10.3 to 42.7 is 32.4 wide, within the 0.6 tolerance, so it is copied 32 wide
    // at x 10; rounding the edges would give 10 to 43, a blurred 33.
    const SDL_Rect dst = unit ? SDL_Rect{x0, y0, src.w, src.h}
                              : SDL_Rect{x0, y0, static_cast<int>(std::lround(right)) - x0,
                                         static_cast<int>(std::lround(bottom)) - y0};
    if (dst.w <= 0 || dst.h <= 0) return false;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(&r, texture, &src, &dst);
    return true;
}

// CopyQuad on the rasteriser's canvas: the same pixels chosen the same way
// (fills as SDL places them: corner and size cut to whole pixels).
bool CopyQuadOnCanvas(soft::SoftCanvas& canvas, const std::shared_ptr<const soft::SoftImage>& picture, int tw,
                      int th, const Quad& q, SDL_Color color) {
    const float left = q.bl.x, right = q.br.x, top = q.tl.y, bottom = q.bl.y;
    const soft::Tint tint{color.r, color.g, color.b, color.a};
    if (!picture) {
        const int x = static_cast<int>(left), y = static_cast<int>(top);
        // At least one pixel each way, so a hairline thinner than a pixel still shows.
        const int w = std::max(1, static_cast<int>(right - left)), h = std::max(1, static_cast<int>(bottom - top));
        canvas.Fill({x, y, x + w, y + h}, tint, color.a == 255 ? soft::Blend::Copy : soft::Blend::Alpha);
        return true;
    }
    const int sx = static_cast<int>(std::lround(q.uvMin.x * static_cast<float>(tw)));
    const int sy = static_cast<int>(std::lround(q.uvMin.y * static_cast<float>(th)));
    const int sw = static_cast<int>(std::lround(q.uvMax.x * static_cast<float>(tw))) - sx;
    const int sh = static_cast<int>(std::lround(q.uvMax.y * static_cast<float>(th))) - sy;
    if (sw <= 0 || sh <= 0) return false;
    const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
    const bool unit = std::fabs((right - left) - static_cast<float>(sw)) < 0.6f &&
                      std::fabs((bottom - top) - static_cast<float>(sh)) < 0.6f;
    // Same rule as in CopyQuad, written as right and bottom edges because the canvas takes corners
    // rather than sizes. The two must change together or the renderers will place pictures
    // differently.
    const int x1 = unit ? x0 + sw : static_cast<int>(std::lround(right));
    const int y1 = unit ? y0 + sh : static_cast<int>(std::lround(bottom));
    if (x1 <= x0 || y1 <= y0) return false;
    canvas.Copy(picture, {sx, sy, sx + sw, sy + sh}, {x0, y0, x1, y1}, tint, soft::Blend::Alpha);
    return true;
}

// Pixel spans [x0, x1) of one row inside a polygon (pixel centres, even-odd).
void RowSpans(const std::vector<SDL_FPoint>& poly, float y, std::vector<float>& crossings,
              std::vector<std::pair<int, int>>& spans) {
    crossings.clear();
    spans.clear();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const SDL_FPoint a = poly[i], b = poly[(i + 1) % n];
        // Each edge counts at one end only, so a corner lying exactly on the row is not counted
        // twice where the outline passes through it. Level edges never match, which also keeps the
        // division below from dividing by zero.
        if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
            crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        // A pixel belongs to the span when its centre lies between the two crossings. Crossings at
        // 2.3 and 5.6 give x0 = ceil(1.8) = 2 and x1 = floor(5.1) + 1 = 6, so pixels 2 to 5 are
        // drawn.
        const int x0 = static_cast<int>(std::ceil(crossings[i] - 0.5f));
        const int x1 = static_cast<int>(std::floor(crossings[i + 1] - 0.5f)) + 1;
        if (x1 > x0) spans.emplace_back(x0, x1);
    }
}

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

}  // namespace

void UiPainter::Paint(SDL_Renderer& renderer, TextureCache* art, SpriteLoader* sprites,
                      const UiDrawList& list, int outputHeight, soft::SoftCanvas* canvas) {
    if (m_renderer != &renderer) {
        // Another renderer: the old one's textures are not ours to use.
        m_text.clear();
        m_tints.Forget();
        m_renderer = &renderer;
    }
    // Raised before any command is handled, because TextFor stamps entries with it.
    ++m_frame;
    m_pieces = 0;
    const float H = static_cast<float>(outputHeight);
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    std::vector<SDL_FPoint> poly;
    std::vector<float> crossings;
    std::vector<std::pair<int, int>> spans, bandSpans;
    if (!canvas) SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);

    for (const UiDrawCommand& cmd : list.commands()) {
        // The vertex count test also guards the bounds below, which read the first vertex
        // unconditionally.
        if (cmd.vertexCount <= 0 || cmd.color.a <= 0) continue;
        // Whatever lies wholly outside its mask (rows scrolled out of a
        // list) or off screen costs nothing.
        {
            const UiVertex* cv = list.vertices().data() + cmd.firstVertex;
            float x0 = cv[0].position.x, x1 = x0, y0 = cv[0].position.y, y1 = y0;
            for (int i = 1; i < cmd.vertexCount; ++i) {
                x0 = std::min(x0, cv[i].position.x);
                x1 = std::max(x1, cv[i].position.x);
                y0 = std::min(y0, cv[i].position.y);
                y1 = std::max(y1, cv[i].position.y);
            }
            const engine::Rect bounds{x0, y0, x1 - x0, y1 - y0};
            if (x1 < 0 || y1 < 0 || y0 > H) continue;
            if (cmd.clipped && !bounds.Overlaps(cmd.clip)) continue;
        }
        SDL_Rect clip{};
        // Flips the clip to y-down and rounds it outwards, so pixels partly inside stay visible.
        // With H = 720, a clip at y 100 and 200 high runs from row 420 to row 620.
        if (cmd.clipped) {
            const int x0 = static_cast<int>(std::floor(cmd.clip.x));
            const int x1 = static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.width));
            const int y0 = static_cast<int>(std::floor(H - (cmd.clip.y + cmd.clip.height)));
            const int y1 = static_cast<int>(std::ceil(H - cmd.clip.y));
            if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
            clip = {x0, y0, x1 - x0, y1 - y0};
        }
        // Sets the clip to the command's own rectangle, to the extra one, or to their overlap.
        // False means the overlap is empty and the caller must not draw, since the previous clip
        // is then still in force.
        auto setClip = [&](const SDL_Rect* extra) {
            if (!cmd.clipped && !extra) {
                if (canvas)
                    canvas->SetClip(std::nullopt);
                else
                    SDL_RenderSetClipRect(&renderer, nullptr);
                return true;
            }
            SDL_Rect r = extra ? *extra : clip;
            if (cmd.clipped && extra && !Intersect(clip, *extra, r)) return false;
            if (canvas)
                canvas->SetClip(soft::PixelRect{r.x, r.y, r.x + r.w, r.y + r.h});
            else
                SDL_RenderSetClipRect(&renderer, &r);
            return true;
        };

        // The picture, as an SDL texture or (with a canvas) as the
        // rasteriser's image; neither for plain colour.
        SDL_Texture* texture = nullptr;
        std::shared_ptr<const soft::SoftImage> picture;
        int tw = 0, th = 0;
        if (cmd.source == UiDrawCommand::Source::Art) {
            const TextureCache::Entry* e =
                art ? art->Get(cmd.art, cmd.rasterWidth, cmd.rasterHeight) : nullptr;
            if (!e) continue;  // art that cannot load draws nothing (logged by the cache)
            // The rasteriser needs the picture in its own form; an entry without one is skipped,
            // because a null picture would be drawn as a plain fill.
            if (canvas && !e->soft) continue;
            texture = canvas ? nullptr : art->TextureOf(*e);
            if (!canvas && !texture) continue;
            picture = e->soft;
            tw = e->width;
            th = e->height;
        } else if (cmd.source == UiDrawCommand::Source::Text) {
            if (!cmd.text) continue;
            const TextTexture* text = TextFor(renderer, cmd.text, canvas != nullptr);
            if (!text) continue;
            texture = text->texture;
            picture = text->soft;
            tw = cmd.text->width;
            th = cmd.text->height;
        }
        auto copyQuad = [&](const Quad& q, SDL_Color c) {
            return canvas ? CopyQuadOnCanvas(*canvas, picture, tw, th, q, c)
                          : CopyQuad(renderer, texture, tw, th, q, c);
        };

        const UiVertex* v = list.vertices().data() + cmd.firstVertex;
        const SDL_Color color = Bytes(cmd.color);
        auto px = [&](Vec2 p) { return SDL_FPoint{p.x, H - p.y}; };
        Quad quad{};
        const bool hasQuad = (cmd.quad || cmd.masked) && cmd.vertexCount >= 4;
        if (hasQuad) {
            // Texture fractions run down from the top, so the top-left corner takes its v from
            // vertex 3 and the bottom-right corner its v from vertex 0.
            quad = {px(v[0].position), px(v[1].position),      px(v[2].position),
                    px(v[3].position), {v[0].uv.x, v[3].uv.y}, {v[1].uv.x, v[0].uv.y}};
        }

        if (hasQuad && AxisAligned(quad)) {
            SDL_Color drawColor = color;
            // The bitwise and is 255 only if all four channels are 255, so this catches any tint
            // or fade. The canvas applies tints while copying and skips this step.
            if (!canvas && texture && (color.r & color.g & color.b & color.a) != 255) {
                TintedTextures::Key key{0, static_cast<std::uint32_t>((tw & 0xFFFF) << 16 | (th & 0xFFFF)),
                                        static_cast<std::uint32_t>(color.r) << 24 |
                                            static_cast<std::uint32_t>(color.g) << 16 |
                                            static_cast<std::uint32_t>(color.b) << 8 | color.a};
                SDL_Texture* baked = nullptr;
                if (cmd.source == UiDrawCommand::Source::Art && sprites) {
                    // Art ids are marked with bit 62 and text ids with bit 63, so an art picture
                    // and a text picture with the same number do not share a baked tint.
                    key.picture = (std::uint64_t{1} << 62) | static_cast<std::uint32_t>(cmd.art);
                    const ArtImage* image = sprites->Get(cmd.art);
                    if (image)
                        baked = m_tints.Get(
                            renderer, key,
                            [&] { return RasteriseArt(*image, cmd.rasterWidth, cmd.rasterHeight); }, true);
                } else if (cmd.source == UiDrawCommand::Source::Text) {
                    key.picture = (std::uint64_t{2} << 62) | cmd.text->id;
                    baked = m_tints.Get(
                        renderer, key, [&] { return cmd.text->surface; }, false);
                }
                // The tint is already in the baked pixels, so drawing with white keeps it from
                // being applied twice. Without a baked texture the original is drawn with the tint
                // as colour and alpha modulation.
                if (baked) {
                    texture = baked;
                    drawColor = {255, 255, 255, 255};
                }
            }
            if (cmd.quad) {
                if (setClip(nullptr) && copyQuad(quad, drawColor)) ++m_pieces;
                continue;
            }
            // Masked: bands of rows with the same spans, each copied under
            // its clip rectangle.
            poly.clear();
            // The first four vertices are the whole picture's quad; the outline of the shown part
            // starts at the fifth and must go round it in order, since RowSpans joins neighbouring
            // points and closes the last to the first.
            for (int i = 4; i < cmd.vertexCount; ++i) poly.push_back(px(v[i].position));
            float minY = poly.empty() ? 0 : poly[0].y, maxY = minY;
            for (const SDL_FPoint& p : poly) {
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            const int yStart = static_cast<int>(std::floor(minY)), yEnd = static_cast<int>(std::ceil(maxY));
            int bandTop = yStart;
            bandSpans.clear();
            auto flush = [&](int bandBottom) {
                // The whole quad is copied for each span and the clip alone picks the part, so
                // scaling and rounding are the same in every band and no seams appear between
                // them.
                for (const auto& [x0, x1] : bandSpans) {
                    const SDL_Rect band{x0, bandTop, x1 - x0, bandBottom - bandTop};
                    if (band.w > 0 && band.h > 0 && setClip(&band) && copyQuad(quad, drawColor))
                        ++m_pieces;
                }
            };
            // Runs one step past the last row with empty spans, which forces the final band out.
            // For an upright rectangle from y 10 to 14, rows 10 to 13 share one span, and step 14
            // flushes a single band four rows high.
            for (int y = yStart; y <= yEnd; ++y) {
                if (y < yEnd)
                    RowSpans(poly, static_cast<float>(y) + 0.5f, crossings, spans);
                else
                    spans.clear();
                if (spans != bandSpans) {
                    flush(y);
                    bandSpans = spans;
                    bandTop = y;
                }
            }
            continue;
        }

        // General geometry: rotated quads and masked pictures, fans.
        verts.clear();
        indices.clear();
        // Vertices are copied from the command's first one onwards, so the indices, which are
        // relative to it, can be used unchanged.
        for (int i = 0; i < cmd.vertexCount; ++i)
            verts.push_back({px(v[i].position), color, {v[i].uv.x, v[i].uv.y}});
        if (cmd.quad && cmd.vertexCount == 4) {
            indices = {0, 1, 2, 0, 2, 3};
        } else {
            const int* idx = list.indices().data() + cmd.firstIndex;
            indices.assign(idx, idx + cmd.indexCount);
        }
        if (indices.empty() || !setClip(nullptr)) continue;
        if (canvas) {
            const soft::Tint tint{color.r, color.g, color.b, color.a};
            // Steps through whole triples only; a triangle with an index outside the command's
            // vertices is left out and the others are still drawn.
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                soft::Vertex t[3];
                bool valid = true;
                for (int k = 0; k < 3; ++k) {
                    const int at = indices[i + static_cast<size_t>(k)];
                    if (at < 0 || at >= static_cast<int>(verts.size())) valid = false;
                    if (!valid) break;
                    const SDL_Vertex& sv = verts[static_cast<size_t>(at)];
                    t[k] = {sv.position.x, sv.position.y, sv.tex_coord.x, sv.tex_coord.y};
                }
                if (valid) canvas->Triangle(picture, t, tint, soft::Blend::Alpha);
            }
            ++m_pieces;
            continue;
        }
        if (texture) {
            // The tint travels in the vertex colours here. CopyQuad leaves its modulation on the
            // texture, which may be shared with other commands, so it is reset or both would
            // multiply.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_RenderGeometry(&renderer, texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
        ++m_pieces;
    }
    // Lifts the last command's clip so that it does not cut off whatever is drawn next.
    if (canvas)
        canvas->SetClip(std::nullopt);
    else
        SDL_RenderSetClipRect(&renderer, nullptr);
    m_tints.EndPaint(kKeepBakedPaints);
    DropReplacedText();
}

}  // namespace engine::ui

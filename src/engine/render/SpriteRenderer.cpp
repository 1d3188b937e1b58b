/*
 * Draws a sprite as a textured quad and reports its bounds. Size, bounds and drawing all go
 * through Resolve, which keeps the loader's last answer and asks again only when that is no longer
 * current. Corners then places the quad in the world for both bounds and CollectDraws, so the two
 * agree.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/TexturePlacement.h"

namespace engine {

SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : ComponentT<SpriteRenderer, Renderer>(other),
      sprite(*this, other.sprite),
      color(other.color),
      flipX(*this, other.flipX),
      flipY(*this, other.flipY) {}

const ResolvedSprite* SpriteRenderer::Resolve() const {
    if (ResolvedIsCurrent()) return m_resolveFailed ? nullptr : &m_resolved;
    RenderService* service = renderService();
    // Nothing is stored without a service, so the next call tries again.
    if (!service) return nullptr;
    m_resolvedFor = sprite;
    m_resolvedRevision = sprite.path.revision();
    m_hasResolved = true;
    // Failure is cached as well. The loader leaves m_resolved untouched then, so it may hold an
    // older sprite's data and the flag must be tested before using it.
    m_resolveFailed = !service->sprites().Resolve(sprite, m_resolved);
    return m_resolveFailed ? nullptr : &m_resolved;
}

Vec2 SpriteRenderer::spriteSize() const {
    const ResolvedSprite* r = Resolve();
    return r ? r->size : Vec2{};
}

void SpriteRenderer::Corners(const ResolvedSprite& r, std::array<Vec2, 4>& out) const {
    float x0 = -r.pivot.x * r.size.x, x1 = (1 - r.pivot.x) * r.size.x;
    float y0 = -r.pivot.y * r.size.y, y1 = (1 - r.pivot.y) * r.size.y;
    // Mirrors about the pivot while keeping x0 the left edge: width 2 with pivot 0.25 spans -0.5
    // to 1.5, and flipped -1.5 to 0.5.
    if (flipX) std::tie(x0, x1) = std::pair{-x1, -x0};
    if (flipY) std::tie(y0, y1) = std::pair{-y1, -y0};
    const Transform& t = transform();
    out[0] = t.TransformPoint({x0, y0, 0}).xy();
    out[1] = t.TransformPoint({x1, y0, 0}).xy();
    out[2] = t.TransformPoint({x1, y1, 0}).xy();
    out[3] = t.TransformPoint({x0, y1, 0}).xy();
}

Rect SpriteRenderer::bounds() const {
    const ResolvedSprite* r = Resolve();
    if (!r) {
        const Vec3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    std::array<Vec2, 4> c;
    Corners(*r, c);
    return BoundsOf(c);
}

void SpriteRenderer::CollectDraws(DrawList& out) const {
    const ResolvedSprite* r = Resolve();
    if (!r) return;
    const SurfaceValues surface = ResolveSurface(0);
    DrawItem item;
    Corners(*r, item.corners);
    item.texture = r->texture;
    item.pixelsPerUnit = r->pixelsPerUnit;
    PlaceTexture(*r, surface.mainTex, item);
    // The flipped corners only shift the quad; swapping the coordinates is what mirrors the
    // picture on it.
    if (flipX) std::swap(item.u0, item.u1);
    if (flipY) std::swap(item.v0, item.v1);
    item.color = color * surface.color;
    item.fillColor = surface.fillColor;
    item.fillPhase = surface.fillPhase;
    // Tested after the surface colour is multiplied in, so either colour can hide the sprite.
    if (item.color.a <= 0) return;
    out.Add(*this, item);
}

bool SpriteRenderer::SetAnimatedFloat(std::string_view property, float value) {
    return SetColorChannel(color, property, value);
}

bool SpriteRenderer::SetAnimatedColor(std::string_view property, const Color& value) {
    if (property != "color") return false;
    color = value;
    return true;
}

}  // namespace engine

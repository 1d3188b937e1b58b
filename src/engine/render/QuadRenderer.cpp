/*
 * Produces one DrawItem for a rectangle whose texture coordinates run past a single picture,
 * leaving the splitting into repeats to the drawer. The resolved sprite is cached between calls,
 * so CollectDraws, though const, updates mutable state.
 */
#include "engine/render/QuadRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/TexturePlacement.h"

namespace engine {

// Size and pivot are rebuilt with the new object as owner, so changes are announced for the copy
// and not the source. The resolve cache is not copied; the copy resolves its sprite on first draw.
QuadRenderer::QuadRenderer(const QuadRenderer& other)
    : ComponentT<QuadRenderer, Renderer>(other),
      sprite(other.sprite),
      size(*this, other.size),
      pivot(*this, other.pivot),
      color(other.color) {}

void QuadRenderer::Corners(std::array<Vec2, 4>& out) const {
    // Corners run bottom-left, bottom-right, top-right, top-left. Size 4 x 2 with pivot (0.5, 0.5)
    // spans -2..2 and -1..1 before the transform.
    const Vec2 p = pivot, s = size;
    const float x0 = -p.x * s.x, x1 = (1 - p.x) * s.x;
    const float y0 = -p.y * s.y, y1 = (1 - p.y) * s.y;
    const Transform& t = transform();
    out[0] = t.TransformPoint({x0, y0, 0}).xy();
    out[1] = t.TransformPoint({x1, y0, 0}).xy();
    out[2] = t.TransformPoint({x1, y1, 0}).xy();
    out[3] = t.TransformPoint({x0, y1, 0}).xy();
}

Rect QuadRenderer::bounds() const {
    std::array<Vec2, 4> c;
    Corners(c);
    return BoundsOf(c);
}

void QuadRenderer::CollectDraws(DrawList& out) const {
    const SurfaceValues surface = ResolveSurface(0);
    DrawItem item;
    Corners(item.corners);
    item.color = color * surface.color;
    item.fillColor = surface.fillColor;
    item.fillPhase = surface.fillPhase;
    if (item.color.a <= 0) return;
    if (!sprite.empty()) {
        // Failure is remembered too, so a sprite that cannot be resolved is not retried until it
        // changes.
        if (!m_hasResolved || m_resolvedRevision != sprite.path.revision() || !m_resolvedFor.SameShape(sprite)) {
            m_resolvedFor = sprite;
            m_resolvedRevision = sprite.path.revision();
            m_hasResolved = true;
            RenderService* service = renderService();
            m_resolveFailed = !service || !service->sprites().Resolve(sprite, m_resolved);
        }
        if (m_resolveFailed) return;
        // Repeat the picture at its own world size, anchored at the bottom-left.
        ResolvedSprite tiled = m_resolved;
        // A width of 10 with a picture 2.5 units wide gives four repeats. The size is taken before
        // the transform, so scaling the object stretches the repeats instead of adding more.
        const float repeatX = m_resolved.size.x > 0 ? size->x / m_resolved.size.x : 1;
        const float repeatY = m_resolved.size.y > 0 ? size->y / m_resolved.size.y : 1;
        tiled.u1 = tiled.u0 + (m_resolved.u1 - m_resolved.u0) * repeatX;
        tiled.v0 = tiled.v1 - (m_resolved.v1 - m_resolved.v0) * repeatY;
        item.texture = m_resolved.texture;
        item.pixelsPerUnit = m_resolved.pixelsPerUnit;
        PlaceTexture(tiled, surface.mainTex, item);
    }
    out.Add(*this, item);
}

bool QuadRenderer::SetAnimatedFloat(std::string_view property, float value) {
    return SetColorChannel(color, property, value);
}

bool QuadRenderer::SetAnimatedColor(std::string_view property, const Color& value) {
    if (property != "color") return false;
    color = value;
    return true;
}

}  // namespace engine

/*
 * Draws a rectangle with a sprite or, when none resolves, in plain colour, whole or partly filled.
 * Populate resolves the sprite, fits the area to its aspect, picks a raster size and then emits a
 * quad or a masked fan. The resolved sprite is cached in the component and shared with
 * SetNativeSize.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// Largest width or height, in pixels, that a picture is rasterised at.
constexpr int kMaxRaster = 4096;

}  // namespace

void Image::SetSpritePath(AssetRef<Sprite> path) {
    // Clears the other sprite fields first, so nothing from the previous sprite carries over to
    // the new path.
    sprite = Sprite{};
    sprite.path = path.path();
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "fillAmount") {
        SetFillAmount(value);
        return true;
    }
    return Graphic::SetAnimatedFloat(property, value);
}

const ResolvedSprite* Image::Resolve(SpriteLoader* sprites) {
    const Sprite& s = activeSprite();
    if (!sprites || s.empty()) return nullptr;
    // Resolves again only when the loader or the sprite changes. A failure is cached too, so a
    // sprite that can't be resolved isn't tried every frame.
    if (m_resolvedWith != sprites || !(m_resolvedFor == s)) {
        m_resolvedWith = sprites;
        m_resolvedFor = s;
        m_resolvedOk = sprites->Resolve(s, m_resolved);
    }
    return m_resolvedOk ? &m_resolved : nullptr;
}

void Image::SetNativeSize() {
    UiSystem* system = world().GetService<UiSystem>();
    const ResolvedSprite* r = Resolve(system ? system->sprites() : nullptr);
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!r || !rt) return;
    // Size times pixels per unit gives art pixels, which become canvas units one to one.
    const Vec2 px = r->size * r->pixelsPerUnit;
    rt->SetSizeWithCurrentAnchors(0, px.x);
    rt->SetSizeWithCurrentAnchors(1, px.y);
}

void Image::Populate(UiDrawList& out, const GraphicContext& ctx) {
    Rect area = ctx.rect;
    if (area.width <= 0 || area.height <= 0) return;
    const ResolvedSprite* r = Resolve(ctx.sprites);

    UiDrawCommand proto;
    proto.color = FinalColor(ctx);
    // Fully transparent images emit no command at all.
    if (proto.color.a <= 0) return;
    proto.clipped = ctx.clipped;
    proto.clip = ctx.clip;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    if (r) {
        uvMin = {r->u0, r->v0};
        uvMax = {r->u1, r->v1};
        const Vec2 regionPx = r->size * r->pixelsPerUnit;  // art pixels of the shown region
        if (preserveAspect && regionPx.x > 0 && regionPx.y > 0) {
            const float aspect = regionPx.x / regionPx.y;
            const Vec2 pivot = ctx.rectTransform->pivot();
            // The area is wider than the art, so its width shrinks and the pivot shares out the
            // spare room. A square sprite in 200x100 with pivot 0.5 becomes 100x100, moved right
            // by 50.
            if (area.width / area.height > aspect) {
                const float w = area.height * aspect;
                area.x += (area.width - w) * pivot.x;
                area.width = w;
            } else {
                const float h = area.width / aspect;
                area.y += (area.height - h) * pivot.y;
                area.height = h;
            }
        }
        const ArtImage* art = ctx.sprites->Get(r->texture);
        if (art && art->width > 0 && art->height > 0 && regionPx.x > 0 && regionPx.y > 0) {
            // Rasterise at the size the region is drawn at on screen (local
            // scales left out, so a press animation does not re-rasterise).
            const float scale = std::max(area.width * ctx.canvasScale / regionPx.x,
                                         area.height * ctx.canvasScale / regionPx.y);
            proto.source = UiDrawCommand::Source::Art;
            proto.art = r->texture;
            // The whole art is rasterised, not just the region: a 256 pixel region of 512 pixel
            // art drawn 128 pixels wide gives scale 0.5 and a raster width of 256.
            proto.rasterWidth = std::clamp(static_cast<int>(std::lround(art->width * scale)), 1, kMaxRaster);
            proto.rasterHeight =
                std::clamp(static_cast<int>(std::lround(art->height * scale)), 1, kMaxRaster);
        }
    }

    if (type == ImageType::Simple) {
        out.Begin(proto).quad = true;
        AddQuad(out, ctx, area, uvMin, uvMax);
        return;
    }
    const std::vector<Vec2> shape = FillGeometry::Polygon(fillMethod, fillOrigin, fillAmount, fillClockwise);
    if (shape.empty()) return;
    const Transform& t = ctx.rectTransform->transform();
    // Maps a unit-square point to the area and its matching picture part; v is flipped because it
    // runs downwards.
    auto vertex = [&](Vec2 unit) {
        const Vec3 local{area.x + unit.x * area.width, area.y + unit.y * area.height};
        const Vec2 uv{uvMin.x + unit.x * (uvMax.x - uvMin.x), uvMax.y - unit.y * (uvMax.y - uvMin.y)};
        out.AddVertex(t.TransformPoint(local).xy(), uv);
    };
    if (fillMethod != FillMethod::Radial360) {
        // A strip has four corners in AddQuad's order, so it can be drawn as a quad.
        out.Begin(proto).quad = true;
        for (const Vec2& p : shape) vertex(p);
        return;
    }
    // Radial: the whole picture's quad, then the fan that masks it.
    out.Begin(proto).masked = true;
    AddQuad(out, ctx, area, uvMin, uvMax);
    for (const Vec2& p : shape) vertex(p);
    // The quad took vertices 0 to 3, so the fan's centre is vertex 4. A quarter fill's four points
    // give triangles (4, 5, 6) and (4, 6, 7).
    for (size_t i = 1; i + 1 < shape.size(); ++i) {
        out.AddIndex(4);
        out.AddIndex(static_cast<int>(4 + i));
        out.AddIndex(static_cast<int>(4 + i + 1));
    }
}

}  // namespace engine::ui

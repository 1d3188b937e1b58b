/*
 * Draws one tinted quad over the object's rectangle, showing the uvRect part of an art file.
 * Populate fills a draw command, picks the pixel size the art is rasterised at, and adds the quad.
 * Without art the quad is still added, with the command's default source.
 */
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

void RawImage::Populate(UiDrawList& out, const GraphicContext& ctx) {
    const Rect& area = ctx.rect;
    if (area.width <= 0 || area.height <= 0) return;
    UiDrawCommand proto;
    proto.color = FinalColor(ctx);
    if (proto.color.a <= 0) return;
    proto.clipped = ctx.clipped;
    proto.clip = ctx.clip;
    // Texture repeats are not drawn: the part shown stays inside the picture.
    const float u0 = std::clamp(uvRect.x, 0.0f, 1.0f), v0 = std::clamp(uvRect.y, 0.0f, 1.0f);
    const float u1 = std::clamp(uvRect.x + uvRect.width, 0.0f, 1.0f);
    const float v1 = std::clamp(uvRect.y + uvRect.height, 0.0f, 1.0f);
    if (!texture.empty() && ctx.sprites) {
        if (const ArtImage* art = ctx.sprites->Find(texture); art && art->width > 0 && art->height > 0) {
            // The floor keeps the divisions below finite when uvRect has no area left after
            // clamping.
            const float du = std::max(u1 - u0, 1e-3f), dv = std::max(v1 - v0, 1e-3f);
            // The more demanding axis sets the scale: art of 200x100 over 300x100 units at
            // canvasScale 2 needs 3 across and 2 up, so it is rasterised at 600x300.
            const float scale = std::max(area.width * ctx.canvasScale / (art->width * du),
                                         area.height * ctx.canvasScale / (art->height * dv));
            proto.source = UiDrawCommand::Source::Art;
            proto.art = art->id;
            proto.rasterWidth = std::clamp(static_cast<int>(std::lround(art->width * scale)), 1, 4096);
            proto.rasterHeight = std::clamp(static_cast<int>(std::lround(art->height * scale)), 1, 4096);
        }
    }
    out.Begin(proto).quad = true;
    AddQuad(out, ctx, area, {u0, v0}, {u1, v1});
}

}  // namespace engine::ui

/*
 * Holds what drawable components share: colour animation, the final colour and quad output. Awake
 * attaches the graphic to its RectTransform, which is where the layout walk looks for it, and
 * OnDestroy detaches it. A subclass's Populate combines FinalColor and AddQuad.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

bool Graphic::SetAnimatedFloat(std::string_view property, float value) {
    if (property != "alpha") return false;
    color.a = value;
    return true;
}

bool Graphic::SetAnimatedColor(std::string_view property, const Color& value) {
    if (property != "color") return false;
    color = value;
    return true;
}

void Graphic::Awake() {
    if (auto* rt = RectTransform::Of(gameObject())) rt->Attach(this);
}

void Graphic::OnDestroy() {
    if (auto* rt = RectTransform::Of(gameObject())) rt->Detach(this);
}

Color Graphic::FinalColor(const GraphicContext& ctx) const {
    Color c = color * tint;
    // Group alpha scales opacity alone; the result is a copy, so fading never alters the stored
    // colour.
    c.a *= ctx.alpha;
    return c;
}

void Graphic::AddQuad(UiDrawList& out, const GraphicContext& ctx, const Rect& local, Vec2 uvMin, Vec2 uvMax) {
    // Vertices go bottom-left, bottom-right, top-right, top-left, the same order as the strip
    // polygons. No indices are added here.
    const Transform& t = ctx.rectTransform->transform();
    // Picture v runs down from the top, the rectangle's y runs up.
    out.AddVertex(t.TransformPoint({local.x, local.y}).xy(), {uvMin.x, uvMax.y});
    out.AddVertex(t.TransformPoint({local.x + local.width, local.y}).xy(), {uvMax.x, uvMax.y});
    out.AddVertex(t.TransformPoint({local.x + local.width, local.y + local.height}).xy(), {uvMax.x, uvMin.y});
    out.AddVertex(t.TransformPoint({local.x, local.y + local.height}).xy(), {uvMin.x, uvMin.y});
}

}  // namespace engine::ui

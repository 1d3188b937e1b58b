#pragma once
// A picture shown as it is, without sprite regions or fills: the whole art
// file (or the uvRect part of it: x, y, width, height as fractions of the
// picture from its top-left corner) stretched over the rectangle.
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public ComponentT<RawImage, Graphic> {
    HOPRUN_COMPONENT("RawImage")
    std::string texture;  // resource path of the art
    Rect uvRect{0, 0, 1, 1};

    void SetTexturePath(AssetRef<Sprite> path) { texture = path.path(); }
    // Template fields "uvOffset" and "uvSize".
    void SetUvOffset(Vec2 o) { uvRect.x = o.x, uvRect.y = o.y; }
    void SetUvSize(Vec2 s) { uvRect.width = s.x, uvRect.height = s.y; }

    void Populate(UiDrawList& out, const GraphicContext& ctx) override;
};

}  // namespace engine::ui

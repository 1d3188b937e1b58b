#pragma once
// A picture on the canvas: a sprite stretched over the object's rectangle (or
// fitted inside it with preserveAspect), tinted by `color`. Without a sprite
// it is a plain rectangle of its colour.
//
// A Filled image (template field "imageType") shows only part of its picture (fillAmount 0..1): a strip
// growing from one edge, or a radial sweep for gauges; see FillGeometry.h.
//
// overrideSprite, when set, is shown instead of `sprite` (language-dependent
// pictures set it and clear it again to show the authored one).
#include <span>
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLoader.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };

inline std::span<const EnumMember<ImageType>> EnumMembers(ImageType) {
    static constexpr EnumMember<ImageType> kMembers[] = {{ImageType::Simple, "Simple"},
                                                         {ImageType::Filled, "Filled"}};
    return kMembers;
}

class Image : public ComponentT<Image, Graphic> {
    HOPRUN_COMPONENT("Image")
    Sprite sprite;
    Sprite overrideSprite;
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    // The sprite drawn now: overrideSprite when set, else sprite.
    const Sprite& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
    void SetSprite(const Sprite& s) { sprite = s; }
    // Template field: the sprite's resource path, checked at load.
    void SetSpritePath(AssetRef<Sprite> path);
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's picture (art pixels = canvas units).
    void SetNativeSize();

    // Animation tracks: those of Graphic, and "fillAmount".
    bool SetAnimatedFloat(std::string_view property, float value) override;

    void Populate(UiDrawList& out, const GraphicContext& ctx) override;

private:
    // The sprite resolved against the art, cached by sprite value.
    const ResolvedSprite* Resolve(SpriteLoader* sprites);

    Sprite m_resolvedFor;
    ResolvedSprite m_resolved;
    bool m_resolvedOk = false;
    SpriteLoader* m_resolvedWith = nullptr;
};

}  // namespace engine::ui

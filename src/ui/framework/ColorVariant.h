#pragma once
// A component that tints one target (an image, a raw image, a sprite
// renderer or a text) with the colour its category's current index picks
// from `variants` (indexed directly; colorIndex is only a label). It
// registers with the world's ColorVariantManager the first time it is shown,
// is re-tinted each time it is shown, and leaves the manager when destroyed.
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "ui/framework/ColorVariantManager.h"

namespace ui {

class ColorVariant : public engine::Component {
public:
    struct Variant {
        int colorIndex = 0;
        engine::Color myColor;
    };

    ColorVariant() = default;
    // Settings only: a copy registers on its own.
    ColorVariant(const ColorVariant& other)
        : engine::Component(other), enumType(other.enumType), variants(other.variants) {}

    ColorVariantCategories enumType = ColorVariantCategories::GemColorTypes;
    std::vector<Variant> variants;
    bool initialized = false;
    int categoryIndex = 0;
    bool registered = false;

    // Registers once with the world's manager.
    void Register();
    virtual void RefreshColor(int variant) = 0;

    void OnEnable() override;
    void OnDestroy() override;

protected:
    // The colour for `variant`, or null (logged) when the list is too short.
    const engine::Color* ColourFor(int variant) const;
};

// Target types: each takes the target from its own object at creation.
template <typename Self, typename Target>
class ColorVariantOf : public engine::ComponentT<Self, ColorVariant> {
public:
    engine::Handle<Target> target;

    void Awake() override {
        target = this->gameObject().template GetComponent<Target>();
        this->initialized = true;
    }
    void RefreshColor(int variant) override {
        if (!this->initialized) return;
        Target* t = target.Get();
        const engine::Color* c = this->ColourFor(variant);
        if (t && c) t->color = *c;
    }
};

class ImageColorVariant : public ColorVariantOf<ImageColorVariant, engine::ui::Image> {
    HOPRUN_COMPONENT("ImageColorVariant")
};
class RawImageColorVariant : public ColorVariantOf<RawImageColorVariant, engine::ui::RawImage> {
    HOPRUN_COMPONENT("RawImageColorVariant")
};
class SpriteRendererColorVariant : public ColorVariantOf<SpriteRendererColorVariant, engine::SpriteRenderer> {
    HOPRUN_COMPONENT("SpriteRendererColorVariant")
};
class TextColorVariant : public ColorVariantOf<TextColorVariant, engine::ui::Text> {
    HOPRUN_COMPONENT("TextColorVariant")
};

}  // namespace ui

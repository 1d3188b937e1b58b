/*
 * Ties a tinted component to its category in the world's manager: showing it registers it and
 * applies the current index, and destroying it removes it.
 */
#include "ui/framework/ColorVariant.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace ui {

void ColorVariant::Register() {
    if (registered) return;
    categoryIndex = static_cast<int>(enumType);
    // Without a manager the flag stays false, so the next enable tries again.
    if (ColorVariantManager* manager = ColorVariantManager::Of(world())) {
        manager->RegisterColorVariant(categoryIndex, *this);
        registered = true;
    }
}

void ColorVariant::OnEnable() {
    Register();
    const ColorVariantManager* manager = ColorVariantManager::Of(world());
    // Register must run first, because it sets the categoryIndex read here.
    RefreshColor(manager ? manager->GetColorIndex(categoryIndex) : 0);
}

void ColorVariant::OnDestroy() {
    if (!registered) return;
    if (ColorVariantManager* manager = ColorVariantManager::Of(world()))
        manager->UnregisterColorVariant(categoryIndex, *this);
    registered = false;
}

// With two variants, index 2 gives null, and ColorVariantOf then keeps the target's present
// colour.
const engine::Color* ColorVariant::ColourFor(int variant) const {
    if (variant >= 0 && static_cast<size_t>(variant) < variants.size())
        return &variants[static_cast<size_t>(variant)].myColor;
    engine::Log::Warningf("'{}': no colour variant {} (it has {})", gameObject().name(), variant, variants.size());
    return nullptr;
}

}  // namespace ui

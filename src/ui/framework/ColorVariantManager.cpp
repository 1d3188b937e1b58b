/*
 * Keeps one current colour index and one list of registered components per category. SetColorIndex
 * stores a new index and RefreshAll passes it to each live component, which looks up its own
 * colour. Handles are held, not owned, so entries whose component is gone are skipped.
 */
#include "ui/framework/ColorVariantManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/framework/ColorVariant.h"

namespace ui {

ColorVariantManager* ColorVariantManager::Of(const engine::World& world) {
    return world.GetService<ColorVariantManager>();
}

// Guards the indexing of both arrays, which have kColorVariantCategoryCount elements: 0 and 1
// pass, -1 and 2 are logged and refused.
bool ColorVariantManager::Valid(int categoryIndex) {
    if (categoryIndex >= 0 && categoryIndex < kColorVariantCategoryCount) return true;
    engine::Log::Warningf("No colour category {}", categoryIndex);
    return false;
}

int ColorVariantManager::GetColorIndex(int categoryIndex) const {
    return Valid(categoryIndex) ? variantTypeIndices[static_cast<size_t>(categoryIndex)] : 0;
}

void ColorVariantManager::SetColorIndex(int categoryIndex, int colorEnumIndex) {
    if (!Valid(categoryIndex)) return;
    int& current = variantTypeIndices[static_cast<size_t>(categoryIndex)];
    if (current == colorEnumIndex) return;
    // Stored before the refresh, since RefreshAll reads the index back from the array.
    current = colorEnumIndex;
    RefreshAll(categoryIndex);
}

void ColorVariantManager::RefreshAll(int categoryIndex) {
    if (!Valid(categoryIndex)) return;
    const int index = variantTypeIndices[static_cast<size_t>(categoryIndex)];
    // A refresh may not register or unregister; copy so it cannot matter.
    const auto list = allColorVariants[static_cast<size_t>(categoryIndex)];
    for (const auto& h : list)
        if (ColorVariant* v = h.Get()) v->RefreshColor(index);
}

// Duplicates are not checked here; ColorVariant's registered flag keeps it to one entry per
// component.
void ColorVariantManager::RegisterColorVariant(int categoryIndex, ColorVariant& variant) {
    if (Valid(categoryIndex)) allColorVariants[static_cast<size_t>(categoryIndex)].emplace_back(&variant);
}

void ColorVariantManager::UnregisterColorVariant(int categoryIndex, const ColorVariant& variant) {
    if (!Valid(categoryIndex)) return;
    auto& list = allColorVariants[static_cast<size_t>(categoryIndex)];
    // Also sweeps out handles whose component no longer exists.
    std::erase_if(list, [&](const engine::Handle<ColorVariant>& h) { return !h || h.Get() == &variant; });
}

// Counts live handles only, so it can be smaller than the list.
size_t ColorVariantManager::registeredCount(int categoryIndex) const {
    if (!Valid(categoryIndex)) return 0;
    const auto& list = allColorVariants[static_cast<size_t>(categoryIndex)];
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const auto& h) { return bool(h); }));
}

}  // namespace ui

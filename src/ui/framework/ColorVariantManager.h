#pragma once
// Colour themes by category: every ColorVariant of a category shows the
// element of its own colour list picked by the category's current index
// (0 until SetColorIndex changes it). The world owns one manager (see
// FrameworkState.h); registered components stay registered while hidden and
// are re-tinted with the rest of their category.
#include <array>
#include <span>
#include <vector>

#include "engine/assets/EnumMembers.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"

namespace engine {
class World;
}

namespace ui {

class ColorVariant;

enum class ColorVariantCategories : int { GemColorTypes = 0, RarityColorTypes = 1 };
inline constexpr int kColorVariantCategoryCount = 2;

inline std::span<const engine::EnumMember<ColorVariantCategories>> EnumMembers(ColorVariantCategories) {
    static constexpr engine::EnumMember<ColorVariantCategories> kMembers[] = {
        {ColorVariantCategories::GemColorTypes, "GemColorTypes"},
        {ColorVariantCategories::RarityColorTypes, "RarityColorTypes"}};
    return kMembers;
}

// Names of the colour indices of the two categories.
enum class BubbleColorTypes : int { Blue = 0, Purple = 1, Red = 2, Orange = 3, Yellow = 4, Green = 5 };
enum class RarityColorTypes : int { Common = 0, Rare = 1, Epic = 2 };

class ColorVariantManager final : public engine::Service {
public:
    static ColorVariantManager* Of(const engine::World& world);

    // Out-of-range categories read 0 and are ignored elsewhere (logged).
    int GetColorIndex(int categoryIndex) const;
    // Stores the index and re-tints the category, unless it is already current.
    void SetColorIndex(int categoryIndex, int colorEnumIndex);
    // Re-tints every registered component of the category, in registration order.
    void RefreshAll(int categoryIndex);
    void RegisterColorVariant(int categoryIndex, ColorVariant& variant);
    void UnregisterColorVariant(int categoryIndex, const ColorVariant& variant);
    size_t registeredCount(int categoryIndex) const;

private:
    static bool Valid(int categoryIndex);
    std::array<std::vector<engine::Handle<ColorVariant>>, kColorVariantCategoryCount> allColorVariants;
    std::array<int, kColorVariantCategoryCount> variantTypeIndices{};
};

}  // namespace ui

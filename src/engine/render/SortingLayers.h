#pragma once
// The named sorting layers, back to front. A renderer's sorting layer decides
// its drawing order first, then its order in the layer, then its depth (z).
#include <array>
#include <string_view>

namespace engine::SortingLayers {

inline constexpr std::array<std::string_view, 7> kNames = {"Background", "Default", "Platforms", "Characters",
                                                           "Foreground", "FX",      "UI"};
inline constexpr int kDefault = 1;

// Position of a layer in the back-to-front list, or -1 for an unknown name.
inline constexpr int IndexOf(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine::SortingLayers

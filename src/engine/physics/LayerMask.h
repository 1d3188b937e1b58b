#pragma once
// A set of physics layers: bit i stands for layer i (0..31). Masks are what
// queries and designer fields such as `platformLayers` hold; build them from
// layer names with PhysicsLayers::GetMask.
#include <cstdint>

namespace engine {

struct LayerMask {
    // A default mask holds no layer, as an unset designer field does.
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // The mask of one layer; an out-of-range layer gives the empty mask.
    static constexpr LayerMask Layer(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    constexpr bool IsEmpty() const { return value == 0; }
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(value & other.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine

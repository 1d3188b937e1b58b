#pragma once
// Currency arithmetic. Balances are 32-bit ints (as the save stores them);
// where a saved balance meets a round's takings, sums are computed wide and
// clamped to the int range, so a balance at the limit never wraps around.
#include <cstdint>
#include <limits>

namespace game {

constexpr int SaturatingAdd(std::int64_t a, std::int64_t b) {
    const std::int64_t sum = a + b;  // two ints (or an int and a negated int) always fit
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace game

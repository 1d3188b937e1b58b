#pragma once
// Colours written as text in data files: "#RRGGBB" or "#RRGGBBAA".
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// The colour, or nothing when the text is not of that form.
inline std::optional<Color> ParseHexColor(std::string_view s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = digit(s[i + 1]), lo = digit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace engine

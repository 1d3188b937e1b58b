/*
 * Converts between UTF-8 bytes and code points for UI text. Next is the only decoder: validation,
 * repair and counting all loop over it, so they agree on what counts as one character and what is
 * malformed. Append is the matching encoder, and Sanitise feeds it from Next.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui::Utf8 {

// Reads the lead byte unchecked, so `pos` must be below the text's size. Every path advances `pos`
// by at least one byte, which is what ends the callers' loops.
char32_t Next(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const size_t at = pos + static_cast<size_t>(i);
        if (at >= s.size() || (byte(at) & 0xC0) != 0x80) {
            // Skips only the lead byte, so a good character after a cut sequence survives: E2 41
            // gives U+FFFD, then "A".
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(at) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsValid(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t before = pos;
        const char32_t cp = Next(text, pos);
        // A genuine U+FFFD in the text is three bytes long.
        if (cp == kReplacement && pos - before == 1) return false;
    }
    return true;
}

std::string Sanitise(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    std::string out;
    // Only a starting size: a bad byte grows from one byte to three, so the string may still have
    // to grow.
    out.reserve(text.size() + 8);
    size_t pos = 0;
    while (pos < text.size()) Append(out, Next(text, pos));
    return out;
}

size_t Length(std::string_view text) {
    size_t n = 0, pos = 0;
    while (pos < text.size()) {
        Next(text, pos);
        ++n;
    }
    return n;
}

}  // namespace engine::ui::Utf8

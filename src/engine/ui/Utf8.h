#pragma once
// UTF-8 helpers for UI text. Text reaches labels from tables and save data,
// so malformed bytes are expected: they decode to U+FFFD instead of being
// passed to the font code or cut in the middle of a character.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it (by one byte for
// a malformed sequence, which yields kReplacement).
char32_t Next(std::string_view text, size_t& pos);
void Append(std::string& out, char32_t cp);
// The text with every malformed sequence replaced by U+FFFD.
std::string Sanitise(std::string_view text);
bool IsValid(std::string_view text);
// Number of code points.
size_t Length(std::string_view text);

}  // namespace engine::ui::Utf8

#pragma once
// Upper-casing of UI text with the full Unicode case mapping of a language:
// "ñandú" becomes "ÑANDÚ", "straße" becomes "STRASSE", and under Turkish
// rules "i" becomes "İ". Labels that show their text in capitals use it.
//
// `locale` is an ICU locale id such as "en", "es" or "tr" ("" is the root
// rules). Malformed UTF-8 is replaced with U+FFFD first, never passed on.
#include <string>
#include <string_view>

namespace engine::ui::TextCase {

std::string ToUpper(std::string_view utf8, std::string_view locale = "");
std::string ToLower(std::string_view utf8, std::string_view locale = "");
// As ToUpper, but markup tags (<b>, <color=#ff0000>, ...) are left as they are,
// so rich text keeps working after upper-casing.
std::string ToUpperKeepingTags(std::string_view utf8, std::string_view locale = "");

}  // namespace engine::ui::TextCase

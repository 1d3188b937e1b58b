#include "engine/platform/DeviceLocale.h"

#include <cstdlib>

namespace engine::platform {

namespace {

bool AllLetters(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string Cased(std::string_view s, bool upper) {
    std::string out(s);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

DeviceLocale ParseLocaleName(std::string_view name) {
    DeviceLocale out;
    // The codeset and the modifier say nothing about language or country.
    name = name.substr(0, name.find_first_of(".@"));
    const size_t separator = name.find_first_of("_-");
    const std::string_view language = name.substr(0, separator);
    // "C" and "POSIX" are one letter and five: neither is a language code.
    if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return out;
    out.language = Cased(language, false);
    if (separator == std::string_view::npos) return out;
    const std::string_view country = name.substr(separator + 1);
    // Two letters, or a three-digit region such as 419 (Latin America).
    if ((country.size() == 2 && AllLetters(country)) || (country.size() == 3 && AllDigits(country)))
        out.country = Cased(country, true);
    return out;
}

DeviceLocale CurrentDeviceLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return ParseLocaleName(value);
    }
    return {};
}

}  // namespace engine::platform

#pragma once
// The device's language and country. On the desktop they come from the
// process locale, read the way the C library reads LC_MESSAGES: the first
// non-empty of LC_ALL, LC_MESSAGES and LANG. A mobile port answers from the
// operating system instead.
#include <string>
#include <string_view>

namespace engine::platform {

struct DeviceLocale {
    std::string language;  // ISO 639 code in lower case ("es"); "" when unknown
    std::string country;   // ISO 3166 code in upper case ("MX"); "" when unknown
};

// Reads a locale name of the form language[_COUNTRY][.codeset][@modifier]
// ("es_MX.UTF-8" -> es, MX; "es" -> es, no country). "C", "POSIX", "" and
// anything else that is not a language code give neither.
DeviceLocale ParseLocaleName(std::string_view name);

// The process locale (see the header comment).
DeviceLocale CurrentDeviceLocale();

}  // namespace engine::platform

#pragma once
// The game's languages. A value is also the column of a string table row
// (after the ID column), so the order here is the order of the table's
// columns. Every count of languages comes from kLanguageCount.
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "engine/assets/EnumMembers.h"

namespace localisation {

enum class LocLanguages : std::int32_t {
    English = 0,
    Spanish = 1,
};

inline constexpr engine::EnumMember<LocLanguages> kLanguageMembers[] = {
    {LocLanguages::English, "English"},
    {LocLanguages::Spanish, "Spanish"},
};

inline std::span<const engine::EnumMember<LocLanguages>> EnumMembers(LocLanguages) { return kLanguageMembers; }

// The number of languages: the number of members above.
inline constexpr int kLanguageCount = static_cast<int>(std::size(kLanguageMembers));

// The member's name ("English"); "" for a value outside the enumeration.
inline std::string_view LanguageName(LocLanguages language) { return engine::EnumName(language); }

// The ICU locale of a language, for culture-aware case mapping.
inline std::string_view LanguageLocale(LocLanguages language) {
    return language == LocLanguages::Spanish ? "es" : "en";
}

}  // namespace localisation

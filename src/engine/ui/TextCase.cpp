/*
 * Changes the case of UTF-8 text through ICU, which works on UTF-16, so the text is converted,
 * mapped and converted back. The public functions pick the ICU mapper and share one conversion
 * routine. When a step fails, the caller gets the sanitised text with its case unchanged.
 */
#include "engine/ui/TextCase.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/Utf8.h"

namespace engine::ui::TextCase {
namespace {

using Mapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// The locale affects the result: Turkish turns "i" into a dotted capital.
std::string Map(std::string_view utf8, std::string_view locale, Mapper mapper) {
    if (utf8.empty()) return {};
    const std::string clean = Utf8::Sanitise(utf8);
    // ICU needs a terminated string, which a string_view does not promise.
    const std::string loc(locale);
    UErrorCode err = U_ZERO_ERROR;

    // UTF-8 -> UTF-16 (sanitised above, so no substitutions expected).
    int32_t len16 = 0;
    // With no buffer this call just measures, and ICU reports the expected overflow along with the
    // length.
    u_strFromUTF8(nullptr, 0, &len16, clean.data(), static_cast<int32_t>(clean.size()), &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return clean;
    // ICU functions do nothing when handed a failed status, so it is cleared before the next call.
    err = U_ZERO_ERROR;
    std::vector<UChar> src(static_cast<size_t>(len16) + 1);
    u_strFromUTF8(src.data(), len16 + 1, nullptr, clean.data(), static_cast<int32_t>(clean.size()), &err);
    if (U_FAILURE(err)) return clean;

    // Full case mapping may grow the text ("ß" -> "SS").
    std::vector<UChar> mapped(static_cast<size_t>(len16) * 3 + 4);
    err = U_ZERO_ERROR;
    int32_t outLen =
        mapper(mapped.data(), static_cast<int32_t>(mapped.size()), src.data(), len16, loc.c_str(), &err);
    // ICU has put the full length in outLen, so the second attempt has enough room.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        mapped.resize(static_cast<size_t>(outLen) + 1);
        err = U_ZERO_ERROR;
        outLen =
            mapper(mapped.data(), static_cast<int32_t>(mapped.size()), src.data(), len16, loc.c_str(), &err);
    }
    if (U_FAILURE(err)) {
        Log::Warningf("Could not change the case of a UI text: {}", u_errorName(err));
        return clean;
    }

    int32_t len8 = 0;
    err = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &len8, mapped.data(), outLen, &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return clean;
    std::string out(static_cast<size_t>(len8), '\0');
    err = U_ZERO_ERROR;
    u_strToUTF8(out.data(), len8, nullptr, mapped.data(), outLen, &err);
    // The buffer has exactly len8 bytes, so ICU omits the terminator and warns; std::string
    // supplies its own.
    if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return clean;
    return out;
}

}  // namespace

std::string ToUpper(std::string_view utf8, std::string_view locale) {
    return Map(utf8, locale, &u_strToUpper);
}

std::string ToLower(std::string_view utf8, std::string_view locale) {
    return Map(utf8, locale, &u_strToLower);
}

std::string ToUpperKeepingTags(std::string_view utf8, std::string_view locale) {
    std::string out;
    out.reserve(utf8.size());
    // Bytes from plainStart to pos are plain text not yet written out. With <b> as a tag, "a<b>c"
    // yields "A", then "<b>" untouched, then "C".
    size_t plainStart = 0, pos = 0;
    while (pos < utf8.size()) {
        const size_t tagLength = RichTextParser::TagLengthAt(utf8, pos);
        if (tagLength == 0) {
            ++pos;
            continue;
        }
        // Each stretch is mapped on its own, so case rules that depend on neighbouring letters do
        // not see across a tag.
        out += ToUpper(utf8.substr(plainStart, pos - plainStart), locale);
        out.append(utf8.substr(pos, tagLength));
        pos += tagLength;
        plainStart = pos;
    }
    // Writes what follows the last tag, or the whole text if it has none.
    out += ToUpper(utf8.substr(plainStart), locale);
    return out;
}

}  // namespace engine::ui::TextCase

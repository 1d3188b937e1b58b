/*
 * Turns JSON values into the built-in field types: scalars, strings, vectors and colours. Each
 * codec checks the JSON kind and range first, reports any problem through the ParseContext, and
 * assigns its output only once the whole value is accepted, so a failed parse leaves the field as
 * it was. Vectors and colours share ReadComponents, which fills a local float array that the codec
 * copies out on success.
 */
#include "engine/assets/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace fieldcodec {
// The separator goes before every name but the first, so {"A", "B"} gives "one of: A, B"; an empty
// list leaves just the prefix.
std::string ListNames(const std::vector<std::string_view>& names) {
    std::string out = "one of: ";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    return out;
}
}  // namespace fieldcodec

namespace {

// A JSON number as a finite float; false (with the error reported) otherwise.
bool ReadFloat(const Json& value, ParseContext& ctx, float& out) {
    if (!value.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    const double d = value.get<double>();
    // The range is tested while the number is still a double, because converting one beyond
    // float's range is undefined. 1e39, for instance, is refused, as the largest float is about
    // 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        ctx.Error("number out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Reads numbers from an array of `min`..`max` elements or an object with the
// given single-letter keys (missing ones keep the value in `out`).
bool ReadComponents(const Json& value, ParseContext& ctx, float* out, const char* keys, size_t min,
                    size_t max, const char* expected) {
    if (value.is_array()) {
        if (value.size() < min || value.size() > max) {
            ctx.Error(std::string("expected ") + expected);
            return false;
        }
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            ParseContext::Segment at(ctx, i);
            // ReadFloat stands before `&& ok` so that it still runs after an earlier failure;
            // swapped, only the first bad element would be reported.
            ok = ReadFloat(value[i], ctx, out[i]) && ok;
        }
        return ok;
    }
    if (value.is_object()) {
        bool ok = true;
        for (const auto& [key, item] : value.items()) {
            const std::string k = key;
            // The offset of the match in `keys` is the component index: with "xyz", key "z" is
            // found at offset 2 and fills out[2].
            const char* found = k.size() == 1 ? std::strchr(keys, k[0]) : nullptr;
            ParseContext::Segment at(ctx, k);
            // strchr also matches the terminating NUL, so a key made of one NUL character would
            // pass as found and index past the last component.
            if (!found || k[0] == '\0') {
                ctx.Error("unknown key '" + k + "' in " + expected);
                ok = false;
                continue;
            }
            ok = ReadFloat(item, ctx, out[found - keys]) && ok;
        }
        // Required keys: the first `min` letters.
        for (size_t i = 0; i < min; ++i) {
            // Tests presence only, so a required key with a bad value is reported once, by the
            // loop above, and not as missing too. With "rgba" and a `min` of 3, "a" may be left
            // out.
            if (!value.contains(std::string(1, keys[i]))) {
                ctx.Error(std::string("missing '") + keys[i] + "' in " + expected);
                ok = false;
            }
        }
        return ok;
    }
    ctx.Error(std::string("expected ") + expected);
    return false;
}

// Returns 0 to 15 for a digit of either case, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool FieldCodec<bool>::Parse(const Json& value, ParseContext& ctx, bool& out) {
    if (!value.is_boolean()) {
        ctx.Error("expected true or false");
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool FieldCodec<int>::Parse(const Json& value, ParseContext& ctx, int& out) {
    // Unsigned values must be handled first: is_number_integer is true for them as well, and
    // reading 18446744073709551615 as int64 would wrap to -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            ctx.Error("integer out of range");
            return false;
        }
        out = static_cast<int>(u);
        return true;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            ctx.Error("integer out of range");
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    // Numbers that get here are stored as floating point, which includes 3.0, so a whole value
    // written with a decimal point is refused too.
    ctx.Error(value.is_number() ? "expected an integer, not a fraction" : "expected an integer");
    return false;
}

bool FieldCodec<float>::Parse(const Json& value, ParseContext& ctx, float& out) {
    return ReadFloat(value, ctx, out);
}

bool FieldCodec<double>::Parse(const Json& value, ParseContext& ctx, double& out) {
    if (!value.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    out = value.get<double>();
    return true;
}

bool FieldCodec<std::string>::Parse(const Json& value, ParseContext& ctx, std::string& out) {
    if (!value.is_string()) {
        ctx.Error("expected a string");
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool FieldCodec<Vec2>::Parse(const Json& value, ParseContext& ctx, Vec2& out) {
    float v[2] = {0, 0};
    if (!ReadComponents(value, ctx, v, "xy", 2, 2, "a vector [x, y]")) return false;
    out = {v[0], v[1]};
    return true;
}

bool FieldCodec<Vec3>::Parse(const Json& value, ParseContext& ctx, Vec3& out) {
    float v[3] = {0, 0, 0};
    // A `min` of 2 makes z optional: [4, 5] gives (4, 5, 0).
    if (!ReadComponents(value, ctx, v, "xyz", 2, 3, "a vector [x, y] or [x, y, z]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldCodec<Color>::Parse(const Json& value, ParseContext& ctx, Color& out) {
    static const char* kExpected = "a colour \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b] or [r, g, b, a]";
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            ctx.Error(std::string("expected ") + kExpected);
            return false;
        }
        // Alpha starts at 255, so the six-digit form comes out opaque.
        int bytes[4] = {0, 0, 0, 255};
        // `i` steps over digit pairs, offset by one for the '#'. In "#FF8000", i = 2 reads '8' and
        // '0' and stores 8 * 16 + 0 = 128 in bytes[1]. The length check above guarantees that
        // every pair is complete.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) {
                ctx.Error("'" + s + "' is not a hexadecimal colour");
                return false;
            }
            bytes[i / 2] = hi * 16 + lo;
        }
        out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    float v[4] = {0, 0, 0, 1};
    if (!ReadComponents(value, ctx, v, "rgba", 3, 4, kExpected)) return false;
    // Runs after ReadComponents has dropped its path segments, so the error points at the colour
    // as a whole and not at one channel.
    for (float c : v) {
        if (c < 0 || c > 1) {
            ctx.Error("colour channels run from 0 to 1");
            return false;
        }
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace engine

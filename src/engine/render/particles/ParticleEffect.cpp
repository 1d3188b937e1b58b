/*
 * Turns JSON text into a ParticleEffect and samples the finished effect's gradients. ReadFile
 * loads the bytes and passes them to Parse, which checks the syntax and then lets Read fill a
 * fresh effect field by field. The helpers under Read throw a ParseError carrying the JSON path of
 * the fault, and Parse turns that into the error text of its Result. SizeAt and ColorAt share
 * Evaluate, which relies on the key order that ReadGradient enforces while loading.
 */
#include "engine/render/particles/ParticleEffect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/assets/JsonPath.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/TemplateParser.h"
#include "engine/core/ColorText.h"

namespace engine {
namespace {

using nlohmann::json;

using ParseError = jsonpath::Error;

using jsonpath::Child;

void RequireObject(const json& v, const std::string& path) {
    if (!v.is_object()) throw ParseError(path, std::string("expected an object, found ") + v.type_name());
}
void RequireArray(const json& v, const std::string& path) {
    if (!v.is_array()) throw ParseError(path, std::string("expected an array, found ") + v.type_name());
}

// Makes a misspelt field an error; without this check the readers would not find the proper name
// and would quietly use the fallback.
void CheckFields(const json& obj, const std::string& path, std::initializer_list<std::string_view> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            throw ParseError(Child(path, it.key()), "unknown field");
        }
    }
}

// Both limits are inclusive. The test runs on the double, before narrowing, so a value too large
// for a float never reaches the cast. NaN needs the isfinite test because it compares false with
// both limits.
float Number(const json& v, const std::string& at, float lo, float hi) {
    if (!v.is_number()) throw ParseError(at, std::string("expected a number, found ") + v.type_name());
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
        std::ostringstream msg;
        msg << "value " << d << " is outside " << lo << " .. " << hi;
        throw ParseError(at, msg.str());
    }
    return static_cast<float>(d);
}

// The fallback is returned as given, without a range check, so callers must pass one that is
// valid.
float ReadFloat(const json& obj, std::string_view key, const std::string& path, float fallback, float lo,
                float hi) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : Number(*it, Child(path, key), lo, hi);
}

// A single number 3 becomes {3, 3} and [1, 2.5] becomes {1, 2.5}. [2, 1] is refused, so a range
// that was read has min <= max.
FloatRange ReadRange(const json& obj, std::string_view key, const std::string& path, FloatRange fallback,
                     float lo, float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string at = Child(path, key);
    if (it->is_number()) {
        const float v = Number(*it, at, lo, hi);
        return {v, v};
    }
    if (!it->is_array() || it->size() != 2) throw ParseError(at, "expected a number or [min, max]");
    FloatRange r{Number((*it)[0], Child(at, 0), lo, hi), Number((*it)[1], Child(at, 1), lo, hi)};
    if (r.max < r.min) throw ParseError(at, "max is below min");
    return r;
}

bool ReadBool(const json& obj, std::string_view key, const std::string& path, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) {
        throw ParseError(Child(path, key), std::string("expected true or false, found ") + it->type_name());
    }
    return it->get<bool>();
}

// A missing field and an explicit "" give the same result.
std::string ReadString(const json& obj, std::string_view key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (!it->is_string()) {
        throw ParseError(Child(path, key), std::string("expected a string, found ") + it->type_name());
    }
    return it->get<std::string>();
}

Color ParseColor(const json& v, const std::string& path) {
    if (!v.is_string())
        throw ParseError(path, std::string("expected a colour string, found ") + v.type_name());
    const std::string s = v.get<std::string>();
    // The length is tested first, so s[0] is read only from a string of 7 or 9 characters: the '#'
    // plus six digits, or eight with alpha.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        throw ParseError(path, "expected \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    }
    const std::optional<Color> color = ParseHexColor(s);
    if (!color) throw ParseError(path, "not a hexadecimal colour: \"" + s + "\"");
    return *color;
}

// Gradient keys: {"t": 0..1, <valueKey>: ...}, t not decreasing.
template <typename Key, typename Fill>
std::vector<Key> ReadGradient(const json& obj, std::string_view key, const std::string& path,
                              std::string_view valueKey, Fill fill) {
    // A missing field and an empty array both end as no keys, which Evaluate answers with its
    // fallback.
    std::vector<Key> out;
    auto it = obj.find(key);
    if (it == obj.end()) return out;
    const std::string at = Child(path, key);
    RequireArray(*it, at);
    float previous = 0;
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string kp = Child(at, i);
        const json& k = (*it)[i];
        RequireObject(k, kp);
        CheckFields(k, kp, {"t", valueKey});
        if (!k.contains("t")) throw ParseError(Child(kp, "t"), "missing");
        if (!k.contains(valueKey)) throw ParseError(Child(kp, valueKey), "missing");
        Key out1;
        out1.t = Number(k["t"], Child(kp, "t"), 0, 1);
        // Equal positions are allowed and make a sudden step; a falling position is refused
        // because Evaluate searches the keys front to back.
        if (out1.t < previous) throw ParseError(Child(kp, "t"), "key positions must not decrease");
        previous = out1.t;
        // The key must exist by now: k is const, and the const operator[] of nlohmann::json may
        // not be used with a missing key.
        fill(k[std::string(valueKey)], Child(kp, valueKey), out1);
        out.push_back(out1);
    }
    return out;
}

// Limit in both directions for speeds, angles and gravity, whose sign carries meaning.
constexpr float kBig = 1e6f;

void Read(const json& root, ParticleEffect& e) {
    RequireObject(root, "");
    // A field read further down must also be listed here, or files that use it are refused.
    CheckFields(root, "", {"maxParticles",     "duration",        "loop",         "playOnAwake",
                           "followsRunSwitch", "simulationSpace", "rateOverTime", "bursts",
                           "lifetime",         "startSpeed",      "startSize",    "startRotation",
                           "angularVelocity",  "startColor",      "direction",    "spread",
                           "radius",           "gravity",         "drag",         "sizeOverLife",
                           "colorOverLife",    "sprite",          "material",     "sortingLayer",
                           "orderInLayer"});
    // The cast would turn 16.5 into 16, so the check below insists on a JSON integer; that refuses
    // 16.0 too. Reading first means a wrong type or an out-of-range value gets Number's more exact
    // message.
    e.maxParticles = static_cast<int>(ReadFloat(root, "maxParticles", "", 16, 1, 4096));
    if (auto it = root.find("maxParticles"); it != root.end() && !it->is_number_integer()) {
        throw ParseError("/maxParticles", "expected a whole number");
    }
    e.duration = ReadFloat(root, "duration", "", 1, 0.001f, 3600);
    e.loop = ReadBool(root, "loop", "", false);
    e.playOnAwake = ReadBool(root, "playOnAwake", "", true);
    e.followsRunSwitch = ReadBool(root, "followsRunSwitch", "", false);
    const std::string space = ReadString(root, "simulationSpace", "");
    if (space.empty() || space == "world") {
        e.simulationSpace = ParticleEffect::Space::World;
    } else if (space == "local") {
        e.simulationSpace = ParticleEffect::Space::Local;
    } else {
        throw ParseError("/simulationSpace", "expected \"world\" or \"local\", found \"" + space + "\"");
    }
    e.rateOverTime = ReadFloat(root, "rateOverTime", "", 0, 0, 10000);
    if (auto it = root.find("bursts"); it != root.end()) {
        RequireArray(*it, "/bursts");
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string at = Child("/bursts", i);
            const json& b = (*it)[i];
            RequireObject(b, at);
            CheckFields(b, at, {"time", "count"});
            ParticleBurst burst;
            // The cycle length is the upper limit, so duration has to be read before the bursts.
            // With a duration of 0.5, a burst at 0.5 is accepted and one at 0.6 is refused.
            burst.time = ReadFloat(b, "time", at, 0, 0, e.duration);
            if (!b.contains("count")) throw ParseError(Child(at, "count"), "missing");
            const FloatRange count = ReadRange(b, "count", at, {}, 0, 4096);
            // Tests the value and not the JSON type, so 8.0 passes here and 8.5 does not.
            if (count.min != std::floor(count.min) || count.max != std::floor(count.max)) {
                throw ParseError(Child(at, "count"), "expected whole numbers");
            }
            burst.minCount = static_cast<int>(count.min);
            burst.maxCount = static_cast<int>(count.max);
            e.bursts.push_back(burst);
        }
        // Files may list bursts in any order; those with equal times keep their order from the
        // file.
        std::stable_sort(e.bursts.begin(), e.bursts.end(),
                         [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    }
    // The ranges fall back on the member initialisers, which still hold because Parse passes a new
    // effect. The scalar fields repeat their defaults as literals, such as 90 for direction, so a
    // changed default must be changed in the header and here.
    e.lifetime = ReadRange(root, "lifetime", "", e.lifetime, 0.001f, 3600);
    e.startSpeed = ReadRange(root, "startSpeed", "", e.startSpeed, -kBig, kBig);
    e.startSize = ReadRange(root, "startSize", "", e.startSize, 0, 1000);
    e.startRotation = ReadRange(root, "startRotation", "", e.startRotation, -kBig, kBig);
    e.angularVelocity = ReadRange(root, "angularVelocity", "", e.angularVelocity, -kBig, kBig);
    if (auto it = root.find("startColor"); it != root.end()) e.startColor = ParseColor(*it, "/startColor");
    e.direction = ReadFloat(root, "direction", "", 90, -kBig, kBig);
    e.spread = ReadFloat(root, "spread", "", 0, 0, 360);
    e.radius = ReadFloat(root, "radius", "", 0, 0, 1000);
    if (auto it = root.find("gravity"); it != root.end()) {
        if (!it->is_array() || it->size() != 2) throw ParseError("/gravity", "expected [x, y]");
        e.gravity = {Number((*it)[0], "/gravity/0", -kBig, kBig),
                     Number((*it)[1], "/gravity/1", -kBig, kBig)};
    }
    e.drag = ReadFloat(root, "drag", "", 0, 0, 1000);
    e.sizeOverLife = ReadGradient<FloatGradientKey>(
        root, "sizeOverLife", "", "value",
        [](const json& v, const std::string& at, FloatGradientKey& k) { k.value = Number(v, at, 0, 1000); });
    e.colorOverLife = ReadGradient<ColorGradientKey>(
        root, "colorOverLife", "", "color",
        [](const json& v, const std::string& at, ColorGradientKey& k) { k.color = ParseColor(v, at); });
    if (root.contains("sprite")) {
        std::string problem;
        // Runs whenever the field is present, even as ""; a missing field leaves e.sprite empty
        // without being normalised.
        auto sprite = ResourcePath::Normalise(ReadString(root, "sprite", ""), problem);
        if (!sprite) throw ParseError("/sprite", problem);
        e.sprite = std::move(*sprite);
    }
    e.material = ReadString(root, "material", "");
    e.sortingLayer = ReadString(root, "sortingLayer", "");
    e.orderInLayer = static_cast<int>(ReadFloat(root, "orderInLayer", "", 0, -32768, 32767));
}

// Keys must be sorted by t. A life before the first key or after the last gets that key's value
// unchanged. With keys 0 -> 1 and 1 -> 0, a life of 0.25 gives f = 0.25 and so a mixed value of
// 0.75.
template <typename Key, typename Value, typename Get, typename Mix>
Value Evaluate(const std::vector<Key>& keys, float life, Value fallback, Get get, Mix mix) {
    if (keys.empty()) return fallback;
    if (life <= keys.front().t) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (life <= keys[i].t) {
            // The earlier tests failed, so life is above the previous key and f stays between 0
            // and 1. With keys at 0, 0.5, 0.5 and 1, a life of exactly 0.5 takes the first of the
            // pair, and anything just above it starts from the second.
            const float span = keys[i].t - keys[i - 1].t;
            const float f = span > 0 ? (life - keys[i - 1].t) / span : 1.0f;
            return mix(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}

}  // namespace

float ParticleEffect::SizeAt(float life) const {
    // The unclamped mix is enough, since Evaluate calls it only with f between 0 and 1.
    return Evaluate(
        sizeOverLife, life, 1.0f, [](const FloatGradientKey& k) { return k.value; },
        [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); });
}

Color ParticleEffect::ColorAt(float life) const {
    return Evaluate(
        colorOverLife, life, Color::White(), [](const ColorGradientKey& k) { return k.color; },
        [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
}

// `source` only labels error messages. Bad syntax and bad content both come back as a Result with
// a null effect and a filled error, not as an exception.
ParticleEffect::Result ParticleEffect::Parse(std::string_view text, std::string_view source) {
    Result result;
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        result.error = std::string(source) + ": " + TemplateParser::InvalidJson(e);
        return result;
    }
    auto effect = std::make_shared<ParticleEffect>();
    try {
        Read(root, *effect);
    } catch (const ParseError& e) {
        result.error = e.Line(source);
        return result;
    } catch (const json::exception& e) {
        result.error = std::string(source) + ": " + e.what();
        return result;
    }
    // Assigned only once Read has returned, so a half-filled effect is dropped on failure and
    // never reaches the caller.
    result.effect = std::move(effect);
    return result;
}

ParticleEffect::Result ParticleEffect::ReadFile(const std::filesystem::path& file, std::string_view source) {
    std::ifstream in(file, std::ios::binary);
    // Reported here, because an unopened stream would give Parse an empty text and a misleading
    // syntax error.
    if (!in) {
        Result result;
        result.error = std::string(source) + ": cannot open " + file.string();
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), source);
}

}  // namespace engine

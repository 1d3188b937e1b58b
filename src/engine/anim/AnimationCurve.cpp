/*
 * Evaluates keyframed curves by cubic Hermite interpolation and converts them from and to JSON.
 * The keys stay sorted by time, because the constructor and SetKeys sort them and AddKey inserts
 * at the right place; Evaluate's binary search relies on this. An infinite slope marks a step
 * instead of a cubic. Reading is all or nothing: the first bad key ends it with a message and no
 * curve.
 */
#include "engine/anim/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// A template so that it serves both plain and ordered JSON values. A number too large for a float,
// such as 1e39, turns infinite and is refused; infinity has to be spelled as a string, and only
// where the caller allows it.
template <typename J>
bool ReadNumber(const J& v, float& out, bool allowInfinite) {
    if (v.is_number()) {
        out = v.template get<float>();
        return std::isfinite(out);
    }
    if (allowInfinite && v.is_string()) {
        const std::string& s = v.template get_ref<const std::string&>();
        if (s == "inf" || s == "+inf") {
            out = kInf;
            return true;
        }
        if (s == "-inf") {
            out = -kInf;
            return true;
        }
    }
    return false;
}

// JSON has no number for infinity, so steps are written as the strings ReadNumber accepts.
nlohmann::json WriteSlope(float slope) {
    if (std::isinf(slope)) return slope > 0 ? "inf" : "-inf";
    return slope;
}

// On failure `key` may be partly filled, so the caller must drop it.
template <typename J>
bool ReadKey(const J& k, Keyframe& key, std::string& error) {
    if (k.is_array()) {
        if (k.size() != 2 && k.size() != 4) {
            error = "a key must be [time, value] or [time, value, inSlope, outSlope]";
            return false;
        }
        if (!ReadNumber(k[0], key.time, false) || !ReadNumber(k[1], key.value, false)) {
            error = "key time and value must be finite numbers";
            return false;
        }
        // A two-element key leaves both slopes as Keyframe initialises them.
        if (k.size() == 4 &&
            (!ReadNumber(k[2], key.inTangent, true) || !ReadNumber(k[3], key.outTangent, true))) {
            error = "key slopes must be numbers or \"inf\"";
            return false;
        }
        return true;
    }
    if (k.is_object()) {
        for (const auto& [name, v] : k.items()) {
            if (name.rfind("//", 0) == 0) continue;  // a note
            float* target = nullptr;
            bool slope = false;
            if (name == "time") {
                target = &key.time;
            } else if (name == "value") {
                target = &key.value;
            } else if (name == "inTangent") {
                target = &key.inTangent;
                slope = true;
            } else if (name == "outTangent") {
                target = &key.outTangent;
                slope = true;
            } else {
                error = "unknown key field '" + name + "'";
                return false;
            }
            if (!ReadNumber(v, *target, slope)) {
                error =
                    "key field '" + name + "' must be a " + (slope ? "number or \"inf\"" : "finite number");
                return false;
            }
        }
        // The loop takes whichever fields are present, so the two required ones are checked
        // afterwards; slopes may be left out.
        if (!k.contains("time") || !k.contains("value")) {
            error = "a key needs \"time\" and \"value\"";
            return false;
        }
        return true;
    }
    error = "a key must be an array or an object";
    return false;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    SortKeys();
}

// Equal slopes at both ends reduce the cubic to a straight line: from (0, 10) to (2, 20) both are
// 5. The outer slopes are 0 because Evaluate holds the end values and does not read them. Equal
// times would divide by zero, so they give a single key with v1.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t1 == t0) return Constant(t0, t1, v1);
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

// Flat slopes at both ends: going from 0 to 1, a quarter of the way gives 0.15625 and halfway
// gives 0.5.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t1 == t0) return Constant(t0, t1, v1);
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t1 == t0) return AnimationCurve({{t0, value, 0, 0}});
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::SortKeys() {
    // Stable: two keys at one time make an instant jump, in the given order.
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    m_keys = std::move(keys);
    SortKeys();
}

// A key at the same time is replaced, so no instant jump can be made here; where two keys already
// share that time, the first is overwritten. The returned index holds only until the keys change
// again.
int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = m_keys.insert(it, key);
    }
    return static_cast<int>(it - m_keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    const Keyframe& first = m_keys.front();
    const Keyframe& last = m_keys.back();
    // Written so that NaN lands on the first value.
    if (!(time > first.time)) return first.value;
    // Past this line the time lies strictly between the first and last key, so the search below
    // always finds a key that has a predecessor.
    if (time >= last.time) return last.value;

    // First key strictly after `time`; its predecessor starts the segment.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    // With two keys at one inner time, the later one starts the segment: for (0, 0), (1, 2), (1,
    // 5), (2, 5), time 1 gives 5, while times just before it approach 2.
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // A step holds the earlier value until the next key's time. It must return before the cubic,
    // where infinity times a zero weight would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    // Slopes are per unit of time, so dt scales them to the segment. From (0, 0) with out slope 4
    // to (0.5, 1) with in slope 0, time 0.25 gives s = 0.5 and 0.125 * 0.5 * 4 + 0.5 * 1 = 0.75.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

namespace {

// Takes either a bare array of keys or an object holding them under "keys". Names starting with
// "//" are notes; other names are errors, so a misspelt field is reported. `error` may be null.
template <typename J>
std::optional<AnimationCurve> CurveFromJson(const J& value, std::string* error) {
    std::string message;
    const J* keys = &value;
    if (value.is_object()) {
        for (const auto& [name, v] : value.items()) {
            if (name != "keys" && name.rfind("//", 0) != 0) {
                if (error) *error = "unknown curve field '" + name + "'";
                return std::nullopt;
            }
        }
        auto it = value.find("keys");
        if (it == value.end()) {
            if (error) *error = "a curve needs \"keys\"";
            return std::nullopt;
        }
        keys = &*it;
    }
    if (!keys->is_array()) {
        if (error) *error = "curve keys must be an array";
        return std::nullopt;
    }
    std::vector<Keyframe> out;
    out.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        Keyframe key;
        if (!ReadKey((*keys)[i], key, message)) {
            // ReadKey doesn't know the key's position, so it is added here, counted from 0.
            if (error) *error = fmt::format("keys/{}: {}", i, message);
            return std::nullopt;
        }
        out.push_back(key);
    }
    // The constructor sorts, so the keys may be listed in any order. An empty array is accepted
    // and evaluates to 0 everywhere.
    return AnimationCurve(std::move(out));
}

}  // namespace

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& value, std::string* error) {
    return CurveFromJson(value, error);
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::ordered_json& value,
                                                       std::string* error) {
    return CurveFromJson(value, error);
}

// Writes the four-element form for each key, which FromJson reads back; notes from the source JSON
// are not kept.
nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : m_keys) {
        keys.push_back({k.time, k.value, WriteSlope(k.inTangent), WriteSlope(k.outTangent)});
    }
    return {{"keys", std::move(keys)}};
}

}  // namespace engine

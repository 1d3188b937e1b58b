#pragma once
// A float curve over time: keys with a value and in/out slopes, cubic Hermite
// between neighbouring keys, held flat at the first value before the first key
// and at the last value after the last key.
//
// Slopes are in value units per time unit. A key whose out-slope (or the next
// key's in-slope) is infinite holds its value until the next key (a step).
//
// JSON form: {"keys": [[time, value, inSlope, outSlope], ...]} or a bare array
// of keys; a key may also be [time, value] (both slopes 0) or an object
// {"time", "value", "inTangent", "outTangent"} (slopes default to 0). Slopes
// may be the text "inf" for a step. Keys are sorted by time when read; keys
// starting with "//" are notes.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Smooth start and end (both slopes 0) from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // One value over [t0, t1] (and everywhere, being flat outside).
    static AnimationCurve Constant(float t0, float t1, float value);

    // An empty curve evaluates to 0; a curve of one key to that key's value.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    // Inserts keeping time order; a key at an existing time replaces it.
    // Returns the index of the key.
    int AddKey(Keyframe key);
    void SetKeys(std::vector<Keyframe> keys);

    // Parses the JSON form; on failure returns nothing and sets `error` to
    // a message naming the offending part (relative to `value`).
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& value, std::string* error = nullptr);
    // The same for documents read with their key order kept (templates).
    static std::optional<AnimationCurve> FromJson(const nlohmann::ordered_json& value,
                                                  std::string* error = nullptr);
    nlohmann::json ToJson() const;

    bool operator==(const AnimationCurve& other) const { return m_keys == other.m_keys; }

private:
    void SortKeys();

    std::vector<Keyframe> m_keys;
};

}  // namespace engine

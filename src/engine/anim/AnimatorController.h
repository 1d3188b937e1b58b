#pragma once
// The shared, read-only description of an animation state machine: its
// parameters, clips and layers of states with transitions. Loaded from JSON by
// AnimatorControllerLoader; many Animators play one controller.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;  // AnimatorController::HashName(name)
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// A transition switches at once (a requested crossfade duration is kept in
// `duration` but not blended: the destination state takes over in the frame
// the transition fires).
struct AnimatorTransition {
    int destination = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    float duration = 0;  // seconds; accepted, not blended
    float offset = 0;    // normalised start time in the destination
    // For any-state transitions: whether they may fire while the destination
    // is already playing (restarting it).
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    int clip = -1;  // index into AnimatorController::clips, -1 = none
    float speed = 1;
    int speedParameter = -1;  // float parameter multiplying speed, -1 = none
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    // Checked before the current state's own transitions.
    std::vector<AnimatorTransition> anyStateTransitions;
};

class AnimatorController {
public:
    // Stable 32-bit hash of a state or parameter name (FNV-1a), the value
    // Animator::StringToHash returns.
    static int HashName(std::string_view name);

    // The asset it came from, for messages.
    std::string source;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;
    int FindParameter(int hash) const;
    // -1 when the layer or state does not exist.
    int FindState(int layer, std::string_view name) const;

    // A state without a clip lasts one second, so exit times still mean
    // something on it.
    float StateDuration(const AnimatorState& state) const {
        return state.clip >= 0 ? clips[static_cast<size_t>(state.clip)].duration : 1.0f;
    }
    const AnimationClip* StateClip(const AnimatorState& state) const {
        return state.clip >= 0 ? &clips[static_cast<size_t>(state.clip)] : nullptr;
    }

    // True the first time it is asked about `key`: run-time problems found by
    // the many animators sharing this controller are logged once. Main thread
    // only.
    bool FirstReport(const std::string& key) const { return m_reported.insert(key).second; }

private:
    mutable std::unordered_set<std::string> m_reported;
};

}  // namespace engine

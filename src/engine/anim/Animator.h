#pragma once
// Animator: plays an AnimatorController on its object and the objects below.
//
// Each layer is in one state at a time; a state's clip writes its tracks every
// frame (a one-shot clip writes its last frame once after its end and then
// leaves the properties alone) and fires its events as the clip's time passes
// them. After the clip has been sampled the layer's transitions are checked:
// any-state transitions first, then the current state's, in order; the first
// whose conditions hold switches the layer at once (no blending) and the new
// state is sampled from its start in the same frame. One transition per layer
// per frame. Triggers stay set until a transition uses them or ResetTrigger.
// Properties a new state does not animate keep their last values.
//
// Running and stopping:
// * Animators advance in AnimatorSystem (see there), by the scaled frame time
//   (UpdateMode::Normal) or the unscaled one (UpdateMode::UnscaledTime),
//   times `speed` and the state's speed.
// * Switching the component off freezes it where it is; switching it on again
//   resumes from there.
// * Deactivating its object stops it; when the object is active again every
//   layer starts over at its default state (triggers cleared, other
//   parameters kept).
// * Play on an animator whose object is inactive plays nothing: it is logged
//   and dropped, and the object starts from its default states when it is
//   activated.
//
// Events call, on every component of the animator's own object, the receiver
// registered in AnimationEventRegistry for the event's function, or else the
// method registered by that name with Component::RegisterInvokable. An event
// nobody receives, and a track whose object, component or property cannot be
// found, are logged once per controller.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatorSystem;

class Animator : public ComponentT<Animator> {
public:
    enum class UpdateMode : std::uint8_t { Normal, UnscaledTime };

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy takes the controller, settings and parameter values; it starts
    // from the default states with its own track bindings.
    Animator(const Animator& other);

    std::string_view TypeName() const override { return "Animator"; }

    // Settings.
    float speed = 1;
    UpdateMode updateMode = UpdateMode::Normal;
    // Resource path of the state machine ("Anim/Panel"), looked up in
    // AnimatorSystem::controllers() when the animator wakes without one.
    std::string controllerPath;

    // Replaces the controller: parameters back to their defaults, layers at
    // their default states. nullptr stops all animation.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }

    // Starts `state` from `normalisedTime` (0 = its start), also when it is
    // already playing. layer -1 = the first layer that has the state.
    void Play(std::string_view state, int layer = -1, float normalisedTime = 0);

    static int StringToHash(std::string_view name) { return AnimatorController::HashName(name); }
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    // Whether a trigger is set and not yet used.
    bool IsTriggerSet(std::string_view name) const;

    int layerCount() const;
    bool HasState(std::string_view state, int layer = 0) const;
    // "" when there is no controller or no such layer.
    std::string_view GetCurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    // Time in the current state over its duration: 0 at its start, 1 at its
    // end, growing on past 1 while a looping state repeats. A state of zero
    // length reads 1 once it has run a frame.
    float normalisedTime(int layer = 0) const;

    // Finds the tracks' objects and components again (after the hierarchy
    // below the animator changed). Bindings are otherwise made on first use.
    void Rebind();

    // Advances by `deltaSeconds` of the clock its update mode reads (before
    // `speed`). AnimatorSystem calls it; tests may too.
    void Advance(float deltaSeconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = -1;
        double time = 0;               // seconds in the current state (double: idle loops run for hours)
        bool entering = true;          // events at the start time are still due
        bool settled = false;          // one-shot clip past its end, last frame written
        bool ranOnce = false;          // advanced at least once since entering
        std::uint32_t generation = 0;  // changes whenever the state is (re)started
    };
    struct Binding {
        Handle<GameObject> object;
        Handle<Component> component;
        bool valid = false;
    };

    void ResetLayers();
    void ResetParameters();
    void ClearTriggers();
    void EnterState(int layer, int state, float normalisedTime);
    void StepLayer(int layer, float deltaSeconds, bool allowTransitions);
    void SampleClip(int clipIndex, const AnimationClip& clip, float clipTime);
    void FireEvents(int layer, const AnimationClip& clip, double from, double to, bool inclusive);
    void DispatchEvent(const AnimationClip& clip, const AnimationEvent& event);
    bool TryTransitions(int layer, double prevTime, bool firstFrame);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    void BindClip(int clipIndex);
    int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* operation) const;
    int ParameterIndex(int id, AnimatorParameterType type, const char* operation) const;
    void ReportParameterMismatch(const std::string& what, AnimatorParameterType type,
                                 const char* operation) const;
    std::string Describe() const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<ParameterValue> m_parameters;
    std::vector<LayerState> m_layers;
    // Per clip of the controller: bindings of its tracks, made on first use.
    std::vector<std::vector<Binding>> m_bindings;
    std::vector<bool> m_bound;
    GameObject* m_owner = nullptr;       // set at Awake; components never change objects
    AnimatorSystem* m_system = nullptr;  // set while running
    bool m_restartOnEnable = false;
};

}  // namespace engine

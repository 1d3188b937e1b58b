/*
 * Steps one state machine per layer and writes the current state's clip into the objects its
 * tracks name. Advance walks the layers; StepLayer moves the state's time, samples the clip, fires
 * the events passed and then tries transitions, in that order. Parameters, layers and bindings are
 * indexed in parallel with the controller's own lists, so SetController rebuilds them together.
 * Callbacks may swap the controller, restart a layer or disable the animator, so StepLayer and
 * FireEvents test for that before going on. Parameter setters only store values, which the next
 * step reads.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

const char* TypeWord(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Whether a looping state passes normalised time k + exit (k = 0, 1, ...)
// between prev and cur; the start counts on a state's first frame.
bool PassesLoopPoint(double prevN, double curN, double exit, bool firstFrame) {
    // Subtracting exit moves the points k + exit onto whole numbers, so passing one shows as a
    // rise of the floor. With exit 0.75, going from 1.70 to 1.80 gives a = 0.95 and b = 1.05: the
    // floor rises from 0 to 1, so the point was passed.
    const double a = prevN - exit;
    const double b = curN - exit;
    const double last = std::floor(b);
    // The first pass has not reached exit yet: at 0.5 with exit 0.75, b is -0.25 and its floor -1.
    if (last < 0) return false;
    // On the first frame ceil lets a start exactly on the point count: entered at 0.75 with exit
    // 0.75, a is 0 and last 0 is enough. Later frames use floor, so a point met by the previous
    // frame is not counted twice.
    return firstFrame ? last >= std::ceil(a) : last > std::floor(a);
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other),
      speed(other.speed),
      updateMode(other.updateMode),
      controllerPath(other.controllerPath) {
    // Sizes everything for the shared controller and fills in defaults; the source's parameter
    // values then go over them, and its pending triggers are dropped so the copy does not act on
    // them. m_owner and m_system stay null until the copy's own Awake and OnEnable.
    SetController(other.m_controller);
    if (other.m_parameters.size() == m_parameters.size()) m_parameters = other.m_parameters;
    ClearTriggers();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Both resets below read m_controller, so it has to be replaced first.
    m_controller = std::move(controller);
    ResetParameters();
    ResetLayers();
    const size_t clips = m_controller ? m_controller->clips.size() : 0;
    // One slot per clip, all unbound. The cleared m_bound also tells a SampleClip still on the
    // call stack that its bindings are gone, even when the same controller was set again.
    m_bindings.assign(clips, {});
    m_bound.assign(clips, false);
}

void Animator::ResetParameters() {
    m_parameters.clear();
    if (!m_controller) return;
    // Keeps m_parameters[i] matched to controller parameter i, which the index lookups rely on.
    for (const AnimatorParameter& p : m_controller->parameters) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever its defaultBool says.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        m_parameters.push_back(v);
    }
}

void Animator::ClearTriggers() {
    if (!m_controller) return;
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_controller->parameters[i].type == AnimatorParameterType::Trigger) m_parameters[i].b = false;
    }
}

void Animator::ResetLayers() {
    m_layers.clear();
    if (!m_controller) return;
    m_layers.resize(m_controller->layers.size());
    for (size_t l = 0; l < m_layers.size(); ++l) {
        EnterState(static_cast<int>(l), m_controller->layers[l].defaultState, 0);
    }
}

void Animator::Rebind() {
    // Only lowers the flags; the search itself happens when SampleClip next runs for a clip. A
    // one-shot state that has settled is no longer sampled, so it binds anew only after being
    // entered again.
    std::fill(m_bound.begin(), m_bound.end(), false);
}

// --- running -----------------------------------------------------------------

void Animator::Awake() {
    // Set before the early returns, because Play and Describe need the owner whether or not a
    // controller gets loaded.
    m_owner = &gameObject();
    // A controller set from code wins over controllerPath.
    if (m_controller || controllerPath.empty()) return;
    AnimatorSystem* system = world().GetService<AnimatorSystem>();
    if (!system) return;  // OnEnable reports the missing service
    auto controller = system->controllers().Get(controllerPath);
    if (!controller) {
        Log::Errorf("Animator on '{}': state machine '{}' could not be loaded; it will not animate",
                    m_owner->name(), controllerPath);
        return;
    }
    SetController(std::move(controller));
}

void Animator::OnEnable() {
    // Done before Register, so the first Advance that follows already runs from the default
    // states.
    if (m_restartOnEnable) {
        m_restartOnEnable = false;
        ResetLayers();
        ClearTriggers();
    }
    m_system = world().GetService<AnimatorSystem>();
    if (!m_system) {
        Log::Errorf("{}: the world has no AnimatorSystem service, so nothing will animate", Describe());
        return;
    }
    m_system->Register(*this);
}

void Animator::OnDisable() {
    // m_system is null when OnEnable found no service; there is then nothing to leave.
    if (m_system) m_system->Unregister(*this);
    m_system = nullptr;
    // The object went inactive (not just this component): start over when
    // it comes back.
    if (!gameObject().activeInHierarchy()) m_restartOnEnable = true;
}

void Animator::Advance(float deltaSeconds) {
    if (!m_controller) return;
    const float dt = deltaSeconds * speed;
    // The size is read again on each pass, since a callback may install a controller with a
    // different number of layers.
    for (size_t l = 0; l < m_layers.size(); ++l) {
        StepLayer(static_cast<int>(l), dt, true);
        // A track or an event may have switched the animator off.
        if (!isActiveAndEnabled()) return;
    }
}

void Animator::EnterState(int layer, int state, float normalisedTime) {
    LayerState& ls = m_layers[static_cast<size_t>(layer)];
    const AnimatorState& st =
        m_controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    ls.state = state;
    // A negative start counts as 0. For a state of 2 s, 0.25 gives 0.5 s and 1.5 gives 3 s, which
    // a looping clip wraps when it is sampled.
    ls.time = static_cast<double>(std::max(0.0f, normalisedTime)) * m_controller->StateDuration(st);
    ls.entering = true;
    ls.settled = false;
    ls.ranOnce = false;
    // Lets a StepLayer or FireEvents already running on this layer notice the restart, even when
    // the same state was entered again.
    ++ls.generation;
}

// After a transition this calls itself once with a delta of 0 and transitions off, so the nesting
// is one deep at most. Because EnterState has set entering, that inner call still fires events
// lying exactly at the new state's start time.
void Animator::StepLayer(int layer, float deltaSeconds, bool allowTransitions) {
    // Keep the controller alive and notice when a callback replaces it,
    // restarts this layer or switches the animator off.
    const std::shared_ptr<const AnimatorController> keep = m_controller;
    const AnimatorController& ctrl = *keep;
    const size_t l = static_cast<size_t>(layer);
    const std::uint32_t generation = m_layers[l].generation;
    auto interrupted = [&] {
        // The controller is compared first: if it was replaced, m_layers may be shorter and l no
        // longer a valid index.
        return m_controller.get() != &ctrl || m_layers[l].generation != generation || !isActiveAndEnabled();
    };

    LayerState& ls = m_layers[l];
    if (ls.state < 0) return;
    const AnimatorState& st = ctrl.layers[l].states[static_cast<size_t>(ls.state)];
    float stateSpeed = st.speed;
    // The parameter multiplies the state's own speed: 1.5 with a parameter of 2 plays at 3, and a
    // parameter of 0 holds the state still. The animator's speed is already part of deltaSeconds.
    if (st.speedParameter >= 0) stateSpeed *= m_parameters[static_cast<size_t>(st.speedParameter)].f;
    const float duration = ctrl.StateDuration(st);
    const AnimationClip* clip = ctrl.StateClip(st);

    const bool firstFrame = ls.entering;
    // Cleared before any callback can run, so that an EnterState made by a callback sets it again
    // without being undone here.
    ls.entering = false;
    ls.ranOnce = true;
    const double prev = ls.time;
    // Time is kept unwrapped, also for loops, because the event passes and exit times are worked
    // out from the running total. A negative speed moves it back, but not below 0.
    ls.time = std::max(0.0, prev + static_cast<double>(deltaSeconds) * stateSpeed);
    const double now = ls.time;

    if (clip) {
        if (!ls.settled) {
            float clipTime;
            if (clip->loop && duration > 0) {
                // At 5.5 s in a loop of 2 s the clip is sampled at 1.5 s.
                clipTime = static_cast<float>(std::fmod(now, static_cast<double>(duration)));
            } else {
                clipTime = static_cast<float>(std::min(now, static_cast<double>(duration)));
                // A one-shot of 1 s stepped from 0.95 to 1.05 is sampled at exactly 1.0 and marked
                // settled, so the frames after that do not overwrite what others write to its
                // properties.
                if (now >= duration) ls.settled = true;
            }
            SampleClip(st.clip, *clip, clipTime);
            if (interrupted()) return;
        }
        if (!clip->events.empty()) {
            FireEvents(layer, *clip, prev, now, firstFrame);
            if (interrupted()) return;
        }
    }

    // The new state shows from its start in this same frame.
    if (allowTransitions && TryTransitions(layer, prev, firstFrame)) StepLayer(layer, 0, false);
}

// --- sampling ------------------------------------------------------------------

void Animator::BindClip(int clipIndex) {
    const AnimationClip& clip = m_controller->clips[static_cast<size_t>(clipIndex)];
    std::vector<Binding>& binds = m_bindings[static_cast<size_t>(clipIndex)];
    // All bindings start invalid, so a track that fails below is simply skipped by SampleClip.
    binds.assign(clip.tracks.size(), {});
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        auto report = [&](const std::string& why) {
            // The report is remembered by the controller, so animators sharing it log a broken
            // track once between them.
            if (m_controller->FirstReport(fmt::format("bind|{}|{}", clip.name, i))) {
                Log::Errorf("{}: track '{}' of clip '{}' is not animated: {}", Describe(), track.label,
                            clip.name, why);
            }
        };
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!target) {
            report("no object at '" + track.path + "'");
            continue;
        }
        binds[i].object = &target->gameObject();
        if (track.target == AnimatedProperty::ComponentFloat ||
            track.target == AnimatedProperty::ComponentColor) {
            Component* found = nullptr;
            for (const auto& c : target->gameObject().components()) {
                // The first live component with that type name is bound; a second one of the same
                // type on the object is not reached by this track.
                if (!c->IsDestroyPending() && c->TypeName() == track.component) {
                    found = c.get();
                    break;
                }
            }
            if (!found) {
                report("no " + track.component + " on '" + target->gameObject().name() + "'");
                continue;
            }
            binds[i].component = found;
        }
        binds[i].valid = true;
    }
    // Set even if some tracks failed, so the search and its lookups are not repeated every frame.
    // Rebind or SetController brings another try.
    m_bound[static_cast<size_t>(clipIndex)] = true;
}

void Animator::SampleClip(int clipIndex, const AnimationClip& clip, float t) {
    if (!m_bound[static_cast<size_t>(clipIndex)]) BindClip(clipIndex);
    const AnimatorController* ctrl = m_controller.get();
    std::vector<Binding>& binds = m_bindings[static_cast<size_t>(clipIndex)];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        Binding& b = binds[i];
        if (!b.valid) continue;
        const AnimationTrack& track = clip.tracks[i];
        GameObject* go = b.object.Get();
        // The target may have gone since the clip was bound; its track is then passed over without
        // a log message.
        if (!go || go->IsDestroyPending()) continue;
        // A channel missing from the mask yields the fallback. With mask 0b010 a position track
        // drives y, while x and z pass through from the current position.
        auto value = [&](int ch, float fallback) {
            return (track.channelMask & (1u << ch)) ? track.channels[static_cast<size_t>(ch)].Evaluate(t)
                                                    : fallback;
        };
        switch (track.target) {
            case AnimatedProperty::LocalPosition:
            case AnimatedProperty::LocalScale: {
                Transform& tf = go->transform();
                const bool position = track.target == AnimatedProperty::LocalPosition;
                const Vec3 old = position ? tf.localPosition() : tf.localScale();
                const Vec3 v{value(0, old.x), value(1, old.y), value(2, old.z)};
                // The setter is called only for a changed value, so a pose that stands still
                // causes no transform writes.
                if (!(v == old)) {
                    if (position) {
                        tf.SetLocalPosition(v);
                    } else {
                        tf.SetLocalScale(v);
                    }
                }
                break;
            }
            case AnimatedProperty::LocalRotation: {
                Transform& tf = go->transform();
                const float r = value(0, tf.localRotation());
                if (r != tf.localRotation()) tf.SetLocalRotation(r);
                break;
            }
            case AnimatedProperty::Active: {
                // The curve is a float, so 0.5 is the dividing line. Without channel 0 the
                // fallback of 1 means active.
                const bool on = value(0, 1) >= 0.5f;
                if (go->activeSelf() != on) {
                    // Callbacks run from here may rebuild m_bindings and leave b and binds
                    // dangling, so the test below comes before any further use of them. It
                    // compares the controller before indexing m_bound, whose size depends on it.
                    go->SetActive(on);
                    // Activation callbacks may have changed anything.
                    if (m_controller.get() != ctrl || !isActiveAndEnabled() ||
                        !m_bound[static_cast<size_t>(clipIndex)])
                        return;
                }
                break;
            }
            case AnimatedProperty::ComponentFloat:
            case AnimatedProperty::ComponentColor: {
                Component* c = b.component.Get();
                if (!c || c->IsDestroyPending()) continue;
                const bool ok = track.target == AnimatedProperty::ComponentFloat
                                    ? c->SetAnimatedFloat(track.property, value(0, 0))
                                    : c->SetAnimatedColor(track.property, Color(value(0, 1), value(1, 1),
                                                                                value(2, 1), value(3, 1)));
                // The component does not accept the property: the track is switched off until the
                // clip is bound again, rather than being tried every frame.
                if (!ok) {
                    b.valid = false;
                    if (m_controller->FirstReport(fmt::format("prop|{}|{}", clip.name, i))) {
                        Log::Errorf("{}: track '{}' of clip '{}' is not animated: {} has no {} property '{}'",
                                    Describe(), track.label, clip.name, track.component,
                                    track.target == AnimatedProperty::ComponentFloat ? "number" : "colour",
                                    track.property);
                    }
                }
                break;
            }
        }
    }
}

void Animator::FireEvents(int layer, const AnimationClip& clip, double from, double to, bool inclusive) {
    const AnimatorController* ctrl = m_controller.get();
    const std::uint32_t generation = m_layers[static_cast<size_t>(layer)].generation;
    auto interrupted = [&] {
        return m_controller.get() != ctrl || m_layers[static_cast<size_t>(layer)].generation != generation ||
               !isActiveAndEnabled();
    };
    // The window excludes from and includes to, so an event on a frame boundary fires once: with
    // frames 0 to 0.5 and 0.5 to 1.0, one at 0.5 belongs to the first. A state's first frame
    // includes from as well, or an event at the start time would be lost. When time runs
    // backwards, to is below from and nothing is due.
    auto due = [&](double at) { return (inclusive ? at >= from : at > from) && at <= to; };
    const double length = clip.duration;
    // Without looping, event times compare directly with the state's time. Zero length also goes
    // this way, since the code below divides by it.
    if (!clip.loop || length <= 0) {
        for (const AnimationEvent& ev : clip.events) {
            if (!due(ev.time)) continue;
            DispatchEvent(clip, ev);
            if (interrupted()) return;
        }
        return;
    }
    // Each pass through the loop fires the events again; a frame spanning many
    // passes of a very short clip fires at most the last few.
    constexpr double kMaxPasses = 8;
    double first = std::floor(from / length);
    const double last = std::floor(to / length);
    // Leaves the current pass and at most 8 before it: going from pass 3 to pass 100, first
    // becomes 92.
    first = std::max(first, last - kMaxPasses);
    // An event's time in the state is pass * length + its clip time. With length 0.5, a frame from
    // 0.4 to 1.2 covers passes 0 to 2, and an event at 0.1 fires for 0.6 and 1.1 but not for 0.1.
    for (double pass = first; pass <= last; ++pass) {
        for (const AnimationEvent& ev : clip.events) {
            if (!due(pass * length + ev.time)) continue;
            DispatchEvent(clip, ev);
            if (interrupted()) return;
        }
    }
}

void Animator::DispatchEvent(const AnimationClip& clip, const AnimationEvent& event) {
    // Held in a local, because a receiver that disables the animator clears m_system while the
    // loop below goes on.
    AnimatorSystem* system = world().GetService<AnimatorSystem>();
    GameObject& go = gameObject();
    bool received = false;
    // Index loop: receivers may add components.
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (c->IsDestroyPending()) continue;
        // The registry comes first and the plain method is only the fallback, so one component
        // does not get the same event twice. The loop goes on after a hit, as several components
        // may take the event.
        if (system && system->events().Dispatch(*c, event)) {
            received = true;
        } else if (c->CallRegistered(event.function)) {
            received = true;
        }
    }
    if (!received && m_controller &&
        m_controller->FirstReport(fmt::format("event|{}|{}", clip.name, event.function))) {
        Log::Errorf("{}: event '{}' at {} s of clip '{}' has no receiver on '{}'", Describe(), event.function,
                    event.time, clip.name, go.name());
    }
}

// --- transitions -----------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    // Every condition must hold. A transition without conditions passes, which lets an exit time
    // alone drive it.
    for (const AnimatorCondition& c : transition.conditions) {
        const ParameterValue& v = m_parameters[static_cast<size_t>(c.parameter)];
        const AnimatorParameterType type = m_controller->parameters[static_cast<size_t>(c.parameter)].type;
        // Int parameters are stored in i and Float ones in f; the ordered comparisons work on one
        // float for both.
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut towards zero before the integer comparison: 2.9 compares as
                // 2.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    // Called only for the transition taken, so triggers tested by rejected ones stay set.
    // Parameters are shared by all layers and layers step in order, so a trigger used up here is
    // no longer seen by the later layers in this frame.
    for (const AnimatorCondition& c : transition.conditions) {
        if (m_controller->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            m_parameters[static_cast<size_t>(c.parameter)].b = false;
    }
}

// Relies on StepLayer having returned already for a layer without a state, since ls.state is used
// as an index. ls.time is the new time, prevTime the one before the step.
bool Animator::TryTransitions(int layer, double prevTime, bool firstFrame) {
    const size_t l = static_cast<size_t>(layer);
    LayerState& ls = m_layers[l];
    const AnimatorLayer& def = m_controller->layers[l];
    const AnimatorState& st = def.states[static_cast<size_t>(ls.state)];
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& tr : def.anyStateTransitions) {
        // Without this test a condition that stays true would restart its own destination every
        // frame.
        if (!tr.canTransitionToSelf && tr.destination == ls.state) continue;
        if (ConditionsHold(tr)) {
            chosen = &tr;
            break;
        }
    }
    if (!chosen) {
        const float duration = m_controller->StateDuration(st);
        const AnimationClip* clip = m_controller->StateClip(st);
        const bool loop = clip && clip->loop;
        // A state without length counts as finished at once: curN is 1, and the division by zero
        // is avoided.
        const double prevN = duration > 0 ? prevTime / duration : (firstFrame ? 0.0 : 1.0);
        const double curN = duration > 0 ? ls.time / duration : 1.0;
        for (const AnimatorTransition& tr : st.transitions) {
            if (tr.hasExitTime) {
                // In a loop, an exit time below 1 is met only in the frame that passes it; if the
                // conditions fail just then, the transition waits for the next pass. From 1
                // upwards, and for one-shots, it is a threshold that stays met: exit time 2 on a 1
                // s loop is open from 2 s on.
                const bool reached = (!loop || tr.exitTime >= 1 || duration <= 0)
                                         ? curN >= tr.exitTime
                                         : PassesLoopPoint(prevN, curN, tr.exitTime, firstFrame);
                if (!reached) continue;
            }
            if (ConditionsHold(tr)) {
                chosen = &tr;
                break;
            }
        }
    }
    if (!chosen) return false;
    // Must come before EnterState, as the chosen transition's triggers are spent even when it
    // leads back to the same state.
    ConsumeTriggers(*chosen);
    EnterState(layer, chosen->destination, chosen->offset);
    return true;
}

// --- control ---------------------------------------------------------------------

void Animator::Play(std::string_view state, int layer, float normalisedTime) {
    if (!m_controller) {
        Log::Warningf("{}: Play(\"{}\") without a controller", Describe(), state);
        return;
    }
    // m_owner is null until Awake, so an animator that never woke is treated like one on an
    // inactive object.
    if (!m_owner || !m_owner->activeInHierarchy()) {
        Log::Warningf("{}: Play(\"{}\") on an inactive object plays nothing", Describe(), state);
        return;
    }
    int index = -1;
    if (layer < 0) {
        // Stops at the first layer that has the state and stores its number in layer. If none has
        // it, layer stays -1 and the message below names no layer.
        for (int l = 0; l < layerCount() && index < 0; ++l) {
            index = m_controller->FindState(l, state);
            if (index >= 0) layer = l;
        }
    } else {
        index = m_controller->FindState(layer, state);
    }
    if (index < 0) {
        Log::Warningf("{}: Play(\"{}\"): no such state{}", Describe(), state,
                      layer >= 0 ? fmt::format(" in layer {}", layer) : std::string());
        return;
    }
    // A restart may still be pending from the last deactivation; OnEnable would then replace the
    // state entered here with the default one.
    m_restartOnEnable = false;
    EnterState(layer, index, normalisedTime);
}

int Animator::layerCount() const {
    return static_cast<int>(m_layers.size());
}

bool Animator::HasState(std::string_view state, int layer) const {
    return m_controller && m_controller->FindState(layer, state) >= 0;
}

std::string_view Animator::GetCurrentStateName(int layer) const {
    if (!m_controller || layer < 0 || layer >= layerCount()) return {};
    const LayerState& ls = m_layers[static_cast<size_t>(layer)];
    if (ls.state < 0) return {};
    // The view points at the name held by the controller, so it should not be kept across
    // SetController.
    return m_controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)].name;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    // The range is tested here as well, because a bad layer gives an empty name, which would equal
    // an empty `state`.
    return m_controller && layer >= 0 && layer < layerCount() && GetCurrentStateName(layer) == state;
}

float Animator::normalisedTime(int layer) const {
    if (!m_controller || layer < 0 || layer >= layerCount()) return 0;
    const LayerState& ls = m_layers[static_cast<size_t>(layer)];
    if (ls.state < 0) return 0;
    const float duration = m_controller->StateDuration(
        m_controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)]);
    if (duration <= 0) return ls.ranOnce ? 1.0f : 0.0f;
    // 3 s into a state of 2 s gives 1.5.
    return static_cast<float>(ls.time / duration);
}

// --- parameters ------------------------------------------------------------------

void Animator::ReportParameterMismatch(const std::string& what, AnimatorParameterType type,
                                       const char* operation) const {
    // The operation is part of the key, so SetBool and GetBool on the same wrong name are each
    // logged once per controller. Without a controller nothing remembers the report and every call
    // logs.
    const std::string key = std::string("param|") + operation + "|" + what;
    if (!m_controller || m_controller->FirstReport(key)) {
        Log::Warningf("{}: {}({}): there is no {} parameter of that name", Describe(), operation, what,
                      TypeWord(type));
    }
}

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* operation) const {
    const int i = m_controller ? m_controller->FindParameter(name) : -1;
    // Without a controller i is -1, and the first test ends the check before m_controller is used.
    // A parameter of the right name but another type counts as missing.
    if (i < 0 || m_controller->parameters[static_cast<size_t>(i)].type != type) {
        ReportParameterMismatch(fmt::format("\"{}\"", name), type, operation);
        return -1;
    }
    return i;
}

int Animator::ParameterIndex(int id, AnimatorParameterType type, const char* operation) const {
    const int i = m_controller ? m_controller->FindParameter(id) : -1;
    if (i < 0 || m_controller->parameters[static_cast<size_t>(i)].type != type) {
        // Only the number can be shown, as the caller passed no name.
        ReportParameterMismatch(fmt::format("id {}", id), type, operation);
        return -1;
    }
    return i;
}

// A trigger is a flag and not a count: setting it twice before the next step has the effect of
// setting it once.
void Animator::SetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        m_parameters[static_cast<size_t>(i)].b = true;
}
void Animator::SetTrigger(int id) {
    if (int i = ParameterIndex(id, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        m_parameters[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        m_parameters[static_cast<size_t>(i)].b = false;
}
void Animator::ResetTrigger(int id) {
    if (int i = ParameterIndex(id, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        m_parameters[static_cast<size_t>(i)].b = false;
}
// A wrong name or type reads as false, after being reported like a failed setter.
bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && m_parameters[static_cast<size_t>(i)].b;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        m_parameters[static_cast<size_t>(i)].b = value;
}
void Animator::SetBool(int id, bool value) {
    if (int i = ParameterIndex(id, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        m_parameters[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && m_parameters[static_cast<size_t>(i)].b;
}
// Takes effect at the next step, both in conditions and in states that use the parameter as their
// speed.
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        m_parameters[static_cast<size_t>(i)].f = value;
}
void Animator::SetFloat(int id, float value) {
    if (int i = ParameterIndex(id, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        m_parameters[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? m_parameters[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        m_parameters[static_cast<size_t>(i)].i = value;
}
void Animator::SetInteger(int id, int value) {
    if (int i = ParameterIndex(id, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        m_parameters[static_cast<size_t>(i)].i = value;
}
// 0 can mean a stored zero as well as a wrong name; only the log tells them apart.
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? m_parameters[static_cast<size_t>(i)].i : 0;
}

// Usable without a controller and before Awake, because the log messages that call it report just
// such cases.
std::string Animator::Describe() const {
    std::string where = m_controller ? " (" + m_controller->source + ")" : std::string(" (no controller)");
    // Before its first activation the animator may not be on an object yet.
    return (m_owner ? "Animator on '" + m_owner->name() + "'"
                    : std::string("Animator on an inactive object")) +
           where;
}

}  // namespace engine

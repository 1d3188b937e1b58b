#pragma once
// One animation: a duration, whether it loops, tracks that write properties of
// objects below the animator, and events that call methods at set times.
// Clips are shared, read-only data inside an AnimatorController.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine {

// What a track writes.
enum class AnimatedProperty : std::uint8_t {
    LocalPosition,   // Transform, channels x y z
    LocalScale,      // Transform, channels x y z
    LocalRotation,   // Transform, one channel (degrees about z)
    Active,          // GameObject::SetActive, one channel (on when >= 0.5)
    ComponentFloat,  // Component::SetAnimatedFloat(property), one channel
    ComponentColor,  // Component::SetAnimatedColor(property), channels r g b a
};

struct AnimationTrack {
    // Name path from the animator's object ("" is the object itself).
    std::string path;
    // Component type name (Component::TypeName) for component properties.
    std::string component;
    // Property name passed to the component ("alpha", "color", ...).
    std::string property;
    AnimatedProperty target = AnimatedProperty::LocalPosition;
    // One curve per channel; a channel whose bit is clear in channelMask is
    // not written (a transform keeps its current value there; a colour uses
    // 1).
    std::array<AnimationCurve, 4> channels;
    std::uint8_t channelMask = 0;
    // "path:Component.property", for messages.
    std::string label;
};

struct AnimationEvent {
    float time = 0;  // seconds from the clip's start
    std::string function;
    // Optional argument, handed to receivers registered with
    // AnimationEventRegistry; plain registered methods ignore it.
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float duration = 0;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order
};

}  // namespace engine

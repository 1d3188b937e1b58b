/*
 * Hashes names to 32-bit ints and finds parameters and states by linear scan, giving the index of
 * the first match, or -1.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

int AnimatorController::HashName(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from sign-extending into the upper bits of h, so a
        // non-ASCII name hashes alike whether char is signed or not.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine

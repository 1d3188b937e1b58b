#pragma once
// Oscillator shapes shared by the effect synthesiser and the music renderer.
#include <optional>
#include <string_view>

namespace engine::audio {

enum class Waveform { Square, Saw, Sine, Triangle, Noise };

inline std::optional<Waveform> WaveformFromName(std::string_view name) {
    if (name == "square") return Waveform::Square;
    if (name == "saw") return Waveform::Saw;
    if (name == "sine") return Waveform::Sine;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "noise") return Waveform::Noise;
    return std::nullopt;
}

}  // namespace engine::audio

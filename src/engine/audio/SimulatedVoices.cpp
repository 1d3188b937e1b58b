/*
 * Plays voices against a simulated clock that moves only in Advance, so a voice is just a slot
 * with an end time. Start claims a slot and returns a handle; the calls that take a handle go
 * through Find, which rejects it once the slot has ended or been reused. Nothing is cleared at the
 * end of a voice: comparing m_now with the end time is what makes it stop.
 */
#include "engine/audio/SimulatedVoices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::audio {
namespace {
constexpr std::uint32_t kSlotBits = 8;  // capacity up to 256
}

SimulatedVoices::SimulatedVoices(int capacity)
    : m_slots(static_cast<std::size_t>(std::clamp(capacity, 1, 1 << kSlotBits))) {}

const SimulatedVoices::Slot* SimulatedVoices::Find(VoiceHandle voice) const {
    if (!voice) return nullptr;
    // The low 8 bits of an id are the slot index and the rest its generation: generation 2 in slot
    // 3 gives 2 * 256 + 3 = 515, and 515 & 255 leads back to slot 3.
    const std::size_t index = voice.id & ((1u << kSlotBits) - 1);
    if (index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index];
    if (slot.id != voice.id || m_now >= slot.ends) return nullptr;
    return &slot;
}

SimulatedVoices::Slot* SimulatedVoices::Find(VoiceHandle voice) {
    return const_cast<Slot*>(static_cast<const SimulatedVoices*>(this)->Find(voice));
}

VoiceHandle SimulatedVoices::Start(double seconds, bool loop, float volume, float lowPassHz) {
    std::size_t index = m_slots.size();
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].id == 0 || m_now >= m_slots[i].ends) {
            index = i;
            break;
        }
    }
    // All slots are busy: take the earliest start, the lowest index winning a tie. The replaced
    // voice's handle goes stale because the id changes below.
    if (index == m_slots.size()) {
        index = 0;
        for (std::size_t i = 1; i < m_slots.size(); ++i) {
            if (m_slots[i].started < m_slots[index].started) index = i;
        }
    }
    Slot& slot = m_slots[index];
    slot.generation = (slot.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
    // Generation 0 is skipped when the 24-bit counter wraps, as slot 0 would then get id 0, which
    // marks a free slot.
    if (slot.generation == 0) slot.generation = 1;
    slot.id = (slot.generation << kSlotBits) | static_cast<std::uint32_t>(index);
    slot.started = m_now;
    const double length = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    // A loop of zero length ends at once instead of holding its slot forever.
    slot.ends = loop && length > 0.0 ? std::numeric_limits<double>::infinity() : m_now + length;
    slot.volume = volume;
    slot.lowPassHz = lowPassHz;
    return VoiceHandle{slot.id};
}

void SimulatedVoices::Stop(VoiceHandle voice, float fadeOutSeconds) {
    Slot* slot = Find(voice);
    if (!slot) return;
    const double fade = std::isfinite(fadeOutSeconds) ? std::max<double>(fadeOutSeconds, 0.0) : 0.0;
    // A fade can only shorten a voice: with 1 second left, a 2 second fade still ends after 1.
    slot->ends = std::min(slot->ends, m_now + fade);
}

void SimulatedVoices::StopAll() {
    for (auto& slot : m_slots) slot.ends = std::min(slot.ends, m_now);
}

bool SimulatedVoices::IsPlaying(VoiceHandle voice) const {
    return Find(voice) != nullptr;
}

void SimulatedVoices::SetVolume(VoiceHandle voice, float volume) {
    if (Slot* slot = Find(voice)) slot->volume = volume;
}

void SimulatedVoices::SetLowPass(VoiceHandle voice, float hz) {
    if (Slot* slot = Find(voice)) slot->lowPassHz = hz;
}

float SimulatedVoices::Volume(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    return slot ? slot->volume : -1.0f;
}

float SimulatedVoices::LowPass(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    return slot ? slot->lowPassHz : -1.0f;
}

void SimulatedVoices::Advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) m_now += seconds;
}

int SimulatedVoices::PlayingCount() const {
    int count = 0;
    for (const auto& slot : m_slots) {
        if (slot.id != 0 && m_now < slot.ends) ++count;
    }
    return count;
}

}  // namespace engine::audio

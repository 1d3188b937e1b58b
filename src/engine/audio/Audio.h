#pragma once
// The audio toolkit's static operations, by name, as the game calls them.
// Each forwards to the current AudioSystem: the one the owning World has
// made current (tests may make several and switch). With none current the
// calls do nothing.
#include <string_view>

#include "engine/audio/AudioItem.h"

namespace engine::audio {

class AudioSystem;

class Audio {
public:
    static void SetCurrent(AudioSystem* system);
    static AudioSystem* Current();

    static void Play(std::string_view item);
    static void Stop(std::string_view item);
    // See AudioSystem::SetVariantKey.
    static void SetVariantKey(std::string_view key);
    static void StopCategory(std::string_view category, float fadeOutSeconds);
    static bool IsPlaying(std::string_view item);
    static void SetCategoryVolume(std::string_view category, float volume);
    static void SetGlobalVolume(float volume);
    static void MuteSound(bool muted);
    // nullptr when the item is unknown or no system is current.
    static AudioItem* GetAudioItem(std::string_view item);
    static void TransitionToSnapshot(std::string_view snapshot, float seconds);
};

}  // namespace engine::audio

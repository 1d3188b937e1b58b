/*
 * Passes sound cues and volume changes from interface actions to the static Audio interface, with
 * `ignore` checked before each call. Volumes are set per category or globally, and unmuting sets 1
 * rather than restoring an earlier level.
 */
#include "ui/screens/AudioUITrigger.h"

#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace ui {
namespace {

using engine::audio::Audio;

// These three categories also appear in the wider list below, so the two mute pairs overlap:
// muting all effects and then unmuting gameplay leaves these three audible.
constexpr std::string_view kGameplayCategories[] = {"SFX_Enemies", "SFX_Obstacles", "SFX_Player"};
// Everything but the music.
constexpr std::string_view kSfxCategories[] = {"AMB",         "Anims", "SFX_Enemies", "SFX_Obstacles", "SFX_Pickups",
                                               "SFX_Player", "UI",    "Looped_Sounds", "VO"};

}  // namespace

void AudioUITrigger::PlaySFX(const std::string& item) {
    if (!ignore) Audio::Play(item);
}

void AudioUITrigger::StopAudio(const std::string& item) {
    if (!ignore) Audio::Stop(item);
}

void AudioUITrigger::StopAudioCategory(const std::string& category) {
    if (!ignore) Audio::StopCategory(category, 0);
}

void AudioUITrigger::MuteAllAudio() {
    if (!ignore) Audio::SetGlobalVolume(0);
}

void AudioUITrigger::UnMuteAllAudio() {
    if (!ignore) Audio::SetGlobalVolume(1);
}

void AudioUITrigger::MuteAllMusic() {
    if (!ignore) Audio::SetCategoryVolume("MUS", 0);
}

void AudioUITrigger::UnMuteAllMusic() {
    if (!ignore) Audio::SetCategoryVolume("MUS", 1);
}

void AudioUITrigger::SetGameplaySFX(float volume) {
    if (ignore) return;
    for (std::string_view c : kGameplayCategories) Audio::SetCategoryVolume(c, volume);
}

void AudioUITrigger::SetAllSFX(float volume) {
    if (ignore) return;
    for (std::string_view c : kSfxCategories) Audio::SetCategoryVolume(c, volume);
}

void AudioUITrigger::PlayOneOf(const std::vector<std::string>& pool) {
    // The empty check comes first because the draw below needs at least one valid index.
    if (ignore || pool.empty()) return;
    const int last = static_cast<int>(pool.size()) - 1;
    // The upper bound is exclusive: for three names last is 2, and Range(0, 3) gives an index from
    // 0 to 2.
    Audio::Play(pool[static_cast<size_t>(world().random().Range(0, last + 1))]);
}

}  // namespace ui

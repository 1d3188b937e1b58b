#include "engine/audio/Audio.h"

#include "engine/audio/AudioSystem.h"

namespace engine::audio {
namespace {
// The one piece of state behind the static facade: which World's system the
// game's static calls reach. Not an owner; the World sets and clears it.
AudioSystem* g_current = nullptr;
}  // namespace

void Audio::SetCurrent(AudioSystem* system) {
    g_current = system;
}
AudioSystem* Audio::Current() {
    return g_current;
}

void Audio::Play(std::string_view item) {
    if (g_current) g_current->Play(item);
}
void Audio::SetVariantKey(std::string_view key) {
    if (g_current) g_current->SetVariantKey(key);
}

void Audio::Stop(std::string_view item) {
    if (g_current) g_current->Stop(item);
}
void Audio::StopCategory(std::string_view category, float fadeOutSeconds) {
    if (g_current) g_current->StopCategory(category, fadeOutSeconds);
}
bool Audio::IsPlaying(std::string_view item) {
    return g_current && g_current->IsPlaying(item);
}
void Audio::SetCategoryVolume(std::string_view category, float volume) {
    if (g_current) g_current->SetCategoryVolume(category, volume);
}
void Audio::SetGlobalVolume(float volume) {
    if (g_current) g_current->SetGlobalVolume(volume);
}
void Audio::MuteSound(bool muted) {
    if (g_current) g_current->MuteSound(muted);
}
AudioItem* Audio::GetAudioItem(std::string_view item) {
    return g_current ? g_current->GetAudioItem(item) : nullptr;
}
void Audio::TransitionToSnapshot(std::string_view snapshot, float seconds) {
    if (g_current) g_current->TransitionToSnapshot(snapshot, seconds);
}

}  // namespace engine::audio

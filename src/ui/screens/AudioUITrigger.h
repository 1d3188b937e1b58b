#pragma once
// Plays the interface's sound cues for the objects it sits on: buttons bind
// its operations in their press actions (onAnimStart for the tap's click,
// onAnimFinish for what follows), screens in their show and hide actions.
// Every play, stop and mute does nothing while `ignore` is set.
//
// The mixer snapshots and the chest item cue are not part of it yet: the
// chest screen and the mixer's snapshots arrive with their screens.
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace ui {

class AudioUITrigger : public engine::ComponentT<AudioUITrigger> {
    HOPRUN_COMPONENT("AudioUITrigger")
    // Pools for OneShotSounds / OneShotEnds (item names).
    std::vector<std::string> oneShotSounds;
    std::vector<std::string> oneShotEnds;
    bool ignore = false;

    void PlaySFX(const std::string& item);
    void UI_In() { PlaySFX("UI_In"); }
    void UI_PlayButton() { PlaySFX("UI_TapToPlay"); }
    void UI_Out() { PlaySFX("UI_Out"); }
    void UI_Tick() { PlaySFX("UI_Tick"); }
    void UI_Off() { PlaySFX("UI_Other"); }
    void UI_Major() { PlaySFX("UI_Major"); }
    void UI_Select() { PlaySFX("UI_Select"); }
    void UI_Purchase() { PlaySFX("UI_Purchase"); }
    void StopAudio(const std::string& item);
    void StopAudioCategory(const std::string& category);
    void MuteAllAudio();
    void UnMuteAllAudio();
    void MuteGameplaySFX() { SetGameplaySFX(0); }
    void UnMuteGameplaySFX() { SetGameplaySFX(1); }
    void MuteAllSFX() { SetAllSFX(0); }
    void UnMuteAllSFX() { SetAllSFX(1); }
    void MuteAllMusic();
    void UnMuteAllMusic();
    // One name drawn uniformly from the pool (the world's random source);
    // an empty pool plays nothing.
    void OneShotSounds() { PlayOneOf(oneShotSounds); }
    void OneShotEnds() { PlayOneOf(oneShotEnds); }

private:
    void SetGameplaySFX(float volume);
    void SetAllSFX(float volume);
    void PlayOneOf(const std::vector<std::string>& pool);
};

}  // namespace ui

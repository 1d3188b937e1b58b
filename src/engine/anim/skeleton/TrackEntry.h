#pragma once
// One animation playing (or queued) on a track of an AnimationState.
#include <string>

#include "engine/anim/skeleton/Animation.h"

namespace engine {

class TrackEntry {
public:
    const Animation& animation() const { return *m_animation; }
    const std::string& animationName() const { return m_animation->name; }
    int trackIndex() const { return m_trackIndex; }
    bool loop() const { return m_loop; }

    // Seconds since the entry became current. Negative while a delay given
    // to an empty track is still running (the first frame shows meanwhile).
    float trackTime() const { return m_trackTime; }
    // While queued: seconds after the previous entry became current at which
    // this one takes over.
    float delay() const { return m_delay; }
    // Playback speed of this entry, multiplied with the state's.
    float timeScale = 1;

    // A non-looping entry that reached its end (it holds the last frame).
    bool IsComplete() const { return !m_loop && m_trackTime >= m_animation->duration; }

private:
    friend class AnimationState;
    const Animation* m_animation = nullptr;
    int m_trackIndex = 0;
    bool m_loop = false;
    bool m_completeSent = false;  // non-looping entries report completion once
    float m_trackTime = 0;
    float m_delay = 0;
};

}  // namespace engine

#pragma once
// Plays animations of one SkeletonData on numbered tracks (figures use track
// 0). Each track has a current entry and a queue. There is no cross-fading:
// a new entry takes over at once, which is also what "dropping the current
// entry" means (ClearTrack) before setting another.
//
// Listeners get Start when an entry becomes current, Complete each time it
// reaches the end of its animation (every loop when looping) and End when it
// stops being current. They run after the state finished changing, so a
// listener may itself set or queue animations.
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/anim/skeleton/TrackEntry.h"

namespace engine {

class Skeleton;

class AnimationState {
public:
    using Listener = std::function<void(const TrackEntry&)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *m_data; }

    // Plays `name` now, replacing the current entry and discarding the
    // queue. Unknown names are logged and change nothing (null result).
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const Animation& animation, bool loop);
    // Queues `name` after the last entry of the track. `delay` > 0: seconds
    // after that entry becomes current; `delay` <= 0: the end of that entry's
    // animation (its next loop end when it is the current looping entry)
    // plus `delay`. On an empty track the entry becomes current at once and
    // starts moving after `delay` seconds.
    std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, std::string_view name, bool loop, float delay);
    std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, const Animation& animation, bool loop,
                                             float delay);
    // Drops the current entry and the queue; the skeleton keeps its pose.
    void ClearTrack(int trackIndex);
    void ClearTracks();

    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    size_t QueuedCount(int trackIndex) const;
    int trackCount() const { return static_cast<int>(m_tracks.size()); }

    // Advances every track by `deltaSeconds` × timeScale, moving queued
    // entries in at their exact times.
    void Update(float deltaSeconds);
    // Poses the skeleton: bones from the setup pose plus each track's current
    // animation in track order. Slots keyed by an animation that is no longer
    // current return to their setup attachment and colour. Returns false (and
    // leaves the skeleton alone) when no track has a current entry.
    bool Apply(Skeleton& skeleton);

    float timeScale = 1;
    Listener onStart;
    Listener onComplete;
    Listener onEnd;

private:
    enum class EventKind { Start, Complete, End };
    struct Event {
        EventKind kind;
        std::shared_ptr<TrackEntry> entry;
    };
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
        const Animation* lastApplied = nullptr;
    };

    Track* TrackAt(int trackIndex, bool create);
    std::shared_ptr<TrackEntry> MakeEntry(int trackIndex, const Animation& animation, bool loop);
    void MakeCurrent(Track& track, std::shared_ptr<TrackEntry> entry);
    void EndCurrent(Track& track);
    void CheckComplete(const std::shared_ptr<TrackEntry>& entry, float before);
    void DrainEvents();

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Track> m_tracks;
    std::vector<Event> m_events;
    bool m_draining = false;
};

}  // namespace engine

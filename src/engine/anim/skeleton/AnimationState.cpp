/*
 * Plays animations on numbered tracks, each with one current entry and a queue of entries waiting
 * for their moment. Update advances the clocks, hands over to queued entries and collects events;
 * Apply then poses a skeleton from whatever is current. Start, Complete and End events are
 * gathered in m_events and delivered by DrainEvents once the tracks are consistent, so listeners
 * can call back into this class.
 */
#include "engine/anim/skeleton/AnimationState.h"

#include <cmath>

#include "engine/anim/skeleton/Skeleton.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Figures use track 0; a few more allow overlays. Bounds a bad index from
// data instead of growing the track list without limit.
constexpr int kMaxTracks = 8;
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    // Later code reads m_data without a null check, so a null argument is replaced by an empty
    // skeleton.
    if (!m_data) m_data = std::make_shared<SkeletonData>();
}

AnimationState::Track* AnimationState::TrackAt(int trackIndex, bool create) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        Log::Warningf("Animation track {} is out of range 0..{}", trackIndex, kMaxTracks - 1);
        return nullptr;
    }
    if (static_cast<size_t>(trackIndex) >= m_tracks.size()) {
        if (!create) return nullptr;
        // Growing the list can move the tracks, so a pointer from an earlier call must not be used
        // after this, nor after DrainEvents, whose listeners may add tracks.
        m_tracks.resize(static_cast<size_t>(trackIndex) + 1);
    }
    return &m_tracks[static_cast<size_t>(trackIndex)];
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int trackIndex, const Animation& animation, bool loop) {
    auto entry = std::make_shared<TrackEntry>();
    // Only the address is kept, and Apply uses it once more through lastApplied after the entry
    // has ended, so the animation must outlive its playback.
    entry->m_animation = &animation;
    entry->m_trackIndex = trackIndex;
    entry->m_loop = loop;
    return entry;
}

void AnimationState::EndCurrent(Track& track) {
    if (!track.current) return;
    // The event takes over the track's reference, which keeps the entry alive until its End
    // listener has run.
    m_events.push_back({EventKind::End, std::move(track.current)});
    track.current.reset();
}

void AnimationState::MakeCurrent(Track& track, std::shared_ptr<TrackEntry> entry) {
    // Queues End for the old entry ahead of Start for the new one.
    EndCurrent(track);
    track.current = std::move(entry);
    m_events.push_back({EventKind::Start, track.current});
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view name, bool loop) {
    const Animation* animation = m_data->FindAnimation(name);
    if (!animation) {
        Log::Warningf("Skeleton '{}' has no animation '{}'", m_data->name, name);
        return nullptr;
    }
    return SetAnimation(trackIndex, *animation, loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const Animation& animation,
                                                         bool loop) {
    Track* track = TrackAt(trackIndex, true);
    if (!track) return nullptr;
    // Waiting entries are dropped without events, since they never started.
    track->queue.clear();
    auto entry = MakeEntry(trackIndex, animation, loop);
    MakeCurrent(*track, entry);
    DrainEvents();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, std::string_view name, bool loop,
                                                         float delay) {
    const Animation* animation = m_data->FindAnimation(name);
    if (!animation) {
        Log::Warningf("Skeleton '{}' has no animation '{}'", m_data->name, name);
        return nullptr;
    }
    return AddAnimation(trackIndex, *animation, loop, delay);
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, const Animation& animation,
                                                         bool loop, float delay) {
    Track* track = TrackAt(trackIndex, true);
    if (!track) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    auto entry = MakeEntry(trackIndex, animation, loop);
    // A delay counts on the track time of the entry just ahead, which is the last queued one if
    // there is any.
    const TrackEntry* previous = !track->queue.empty() ? track->queue.back().get() : track->current.get();
    if (!previous) {
        // Nothing to wait for, so the entry becomes current at once with a negative clock: a delay
        // of 0.5 starts it at -0.5. Its Start event fires now, while Apply holds the first pose
        // until the clock passes 0.
        entry->m_trackTime = -std::max(delay, 0.0f);
        MakeCurrent(*track, entry);
        DrainEvents();
        return entry;
    }
    // Zero or less means relative to the end of the previous entry. With a looping current entry
    // of duration 2 at track time 5, end is (2 + 1) * 2 = 6, and a delay of -0.5 becomes 5.5. A
    // looping entry still in the queue counts as one pass.
    if (delay <= 0) {
        const float duration = previous->m_animation->duration;
        float end = duration;
        if (previous == track->current.get() && previous->m_loop && duration > 0) {
            // The next loop end after the time already played.
            end = (std::floor(std::max(previous->m_trackTime, 0.0f) / duration) + 1) * duration;
        }
        delay = std::max(end + delay, 0.0f);
    }
    entry->m_delay = delay;
    track->queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTrack(int trackIndex) {
    Track* track = TrackAt(trackIndex, false);
    if (!track) return;
    track->queue.clear();
    EndCurrent(*track);
    DrainEvents();
}

void AnimationState::ClearTracks() {
    for (auto& track : m_tracks) {
        track.queue.clear();
        EndCurrent(track);
    }
    DrainEvents();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= m_tracks.size()) return nullptr;
    return m_tracks[static_cast<size_t>(trackIndex)].current;
}

size_t AnimationState::QueuedCount(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= m_tracks.size()) return 0;
    return m_tracks[static_cast<size_t>(trackIndex)].queue.size();
}

void AnimationState::CheckComplete(const std::shared_ptr<TrackEntry>& entry, float before) {
    const float duration = entry->m_animation->duration;
    const float now = entry->m_trackTime;
    // Still inside the start delay, so nothing can have completed.
    if (now < 0) return;
    if (entry->m_loop && duration > 0) {
        // One event per update even when a long frame spans several loops.
        if (std::floor(now / duration) > std::floor(std::max(before, 0.0f) / duration)) {
            m_events.push_back({EventKind::Complete, entry});
        }
    } else if (!entry->m_completeSent && now >= duration) {
        // The clock keeps running past the end, so this flag stops a repeat on every later update.
        // Looping entries of zero duration come here too and complete once.
        entry->m_completeSent = true;
        m_events.push_back({EventKind::Complete, entry});
    }
}

void AnimationState::Update(float deltaSeconds) {
    if (!std::isfinite(deltaSeconds) || deltaSeconds <= 0) return;
    const float scaled = deltaSeconds * timeScale;
    for (auto& track : m_tracks) {
        if (!track.current) continue;
        const float before = track.current->m_trackTime;
        track.current->m_trackTime += scaled * track.current->timeScale;
        CheckComplete(track.current, before);
        // Queued entries take over at their exact time; the time past it
        // carries into the new entry so long frames keep the rhythm.
        while (!track.queue.empty() && track.current->m_trackTime >= track.queue.front()->m_delay) {
            auto next = std::move(track.queue.front());
            track.queue.pop_front();
            // If the current entry has reached 2.3 and the next was due at 2, the next starts at
            // 0.3. The loop then tests that clock against the following entry, so one long frame
            // can pass through several.
            const float overflow = track.current->m_trackTime - next->m_delay;
            next->m_trackTime = overflow;
            MakeCurrent(track, next);
            // Measured from 0 so that an end already crossed within the carried time is still
            // reported.
            CheckComplete(track.current, 0.0f);
        }
    }
    DrainEvents();
}

bool AnimationState::Apply(Skeleton& skeleton) {
    bool any = false;
    for (const auto& track : m_tracks) any = any || track.current;
    // With nothing playing the skeleton keeps its last pose, and lastApplied is left alone so the
    // slot reset happens on the next Apply that has a current entry.
    if (!any) return false;
    skeleton.SetBonesToSetupPose();
    for (auto& track : m_tracks) {
        const Animation* now = track.current ? track.current->m_animation : nullptr;
        // All resets run before any track is posed; in a single loop, a reset for track 1 could
        // wipe a slot that track 0 had just set.
        if (track.lastApplied && track.lastApplied != now) track.lastApplied->ResetKeyedSlots(skeleton);
        track.lastApplied = now;
    }
    for (auto& track : m_tracks) {
        if (!track.current) continue;
        const TrackEntry& entry = *track.current;
        // Tracks are applied in index order, so a higher one wins where both key the same
        // property. The max stops a negative clock from wrapping to the end of a looping
        // animation.
        entry.m_animation->Apply(skeleton, std::max(entry.m_trackTime, 0.0f), entry.m_loop);
    }
    return true;
}

void AnimationState::DrainEvents() {
    // A listener that changes the state adds events; the outermost drain
    // delivers them in order.
    if (m_draining) return;
    m_draining = true;
    for (size_t i = 0; i < m_events.size(); ++i) {
        // Copied, and walked by index, because a listener may append to m_events and move its
        // storage; events added this way are delivered in this same loop.
        const Event event = m_events[i];
        // A copy: the listener may replace itself while it runs.
        const Listener listener = event.kind == EventKind::Start      ? onStart
                                  : event.kind == EventKind::Complete ? onComplete
                                                                      : onEnd;
        if (listener) listener(*event.entry);
    }
    m_events.clear();
    m_draining = false;
}

}  // namespace engine

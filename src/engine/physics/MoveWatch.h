#pragma once
// Puts a collider, body or static group on its physics world's list of what
// moved when its Transform changes, once until that list is next synced.
// Lives inside what it watches (never copied, never moved in memory).
#include <cstdint>

#include "engine/core/Transform.h"

namespace engine {

class PhysicsWorld;

class MoveWatch final : public TransformListener {
public:
    enum class Kind : std::uint8_t { Collider, Body, Group };

    MoveWatch() = default;
    MoveWatch(const MoveWatch&) = delete;
    MoveWatch& operator=(const MoveWatch&) = delete;
    ~MoveWatch() { Stop(); }

    // Listens to `transform` for `physics`; `target` is the watched collider,
    // body or group.
    void Start(PhysicsWorld& physics, const Transform& transform, Kind kind, void* target);
    // Stops listening and leaves the world's list.
    void Stop();

    Kind kind() const { return m_kind; }
    void* target() const { return m_target; }
    bool queued() const { return m_queued; }
    // Puts it on the list now (something besides the pose needs a sync).
    void Queue();

    void OnTransformChanged(const Transform&) override { Queue(); }
    void OnTransformDestroyed(const Transform&) override { m_transform = nullptr; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_physics = nullptr;
    const Transform* m_transform = nullptr;
    void* m_target = nullptr;
    Kind m_kind = Kind::Collider;
    bool m_queued = false;
};

}  // namespace engine

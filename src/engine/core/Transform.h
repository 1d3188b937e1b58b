#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the
// parent/child hierarchy with its child order.
//
// The game is 2D: rotation is one angle about z in degrees, and world poses
// are composed as 2D affine transforms (translate, rotate, scale). z passes
// through additively (position) and multiplicatively (scale) so sorting depth
// survives the hierarchy. World values are cached and recomputed lazily after
// a local change of the object or any ancestor.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// Told whenever a transform's world pose may have changed: its own change or
// an ancestor's. Called at every change, repeats included, so a listener
// keeps its own "already noted" flag. A listener must not change transforms.
class TransformListener {
public:
    virtual void OnTransformChanged(const Transform& transform) = 0;
    // The transform is being destroyed; the listener is already removed.
    virtual void OnTransformDestroyed(const Transform& transform) = 0;

protected:
    ~TransformListener() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    // Local pose.
    Vec3 localPosition() const { return m_localPosition; }
    float localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);

    // World pose.
    Vec3 position() const;
    float rotation() const;
    // Product of the scales down the hierarchy (exact unless a rotated parent
    // is scaled non-uniformly, where the pose would need a shear).
    Vec3 lossyScale() const;
    void SetPosition(Vec3 worldPosition);
    void SetRotation(float worldDegrees);
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 local) const;

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    Transform* root() const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    // Reparent; with worldPositionStays the world pose is kept, otherwise the
    // local values are kept. nullptr makes the object a root of its world.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& ancestor) const;
    // Finds a descendant by a relative name path such as "Body/Head";
    // "" is this transform; ".." steps to the parent.
    Transform* Find(std::string_view path) const;

    // Grows whenever this transform's world pose may have changed; physics and
    // renderers compare it with the value they last synced.
    std::uint64_t changeStamp() const { return m_changeStamp; }

    // Listening changes nothing about the pose, so it works on const
    // transforms. A listener added twice is told twice.
    void AddListener(TransformListener& listener) const { m_listeners.push_back(&listener); }
    void RemoveListener(TransformListener& listener) const;

private:
    friend class GameObject;
    friend class World;
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
    };
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    Vec3 m_localPosition{};
    float m_localRotation = 0;
    Vec3 m_localScale{1, 1, 1};

    mutable bool m_worldDirty = true;
    mutable Affine m_world;
    mutable float m_worldRotation = 0;
    mutable Vec3 m_worldScale{1, 1, 1};
    mutable float m_worldZ = 0;
    std::uint64_t m_changeStamp = 1;
    mutable std::vector<TransformListener*> m_listeners;
};

}  // namespace engine

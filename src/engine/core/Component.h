#pragma once
// Component: the unit of behaviour attached to a GameObject.
//
// Lifecycle contract (the one place it is written down)
// ------------------------------------------------------
// * Awake      once, when the component's object is first active in the
//              hierarchy (at AddComponent if it already is, else at the
//              activation that makes it so).
// * OnEnable   right after Awake, and each later time the component becomes
//              both enabled and active in the hierarchy.
// * Start      once, at the beginning of the first frame after the component
//              was added (before that frame's fixed steps and Updates), if it
//              is enabled and active then; otherwise at the first frame
//              beginning at which it is.
// * FixedUpdate / Update / LateUpdate  each physics step / each frame, while
//              enabled and active, from the frame after it was added on.
// * OnDisable  each time it stops being enabled-and-active, and before
//              OnDestroy when it is destroyed while enabled and active.
// * OnDestroy  once, at the end of the frame in which Destroy was called, for
//              components that were awoken.
// Order within a tree: parents before children, components in the order they
// were added; this holds for activation, deactivation and destruction alike.
// A frame runs: input, Starts, fixed steps (FixedUpdate, physics, contact
// callbacks), Update, routines, LateUpdate, visibility, render, end-of-frame
// routines, then deferred destruction. Components added since the last frame
// began join the per-frame lists at the start of the next frame.
//
// Run switch: a component whose FollowsRunSwitch() is true gets no
// FixedUpdate, Update or LateUpdate while the world's run switch is off
// (World::SetRunSwitch); everything else about it (routines, delayed calls,
// contacts, visibility) goes on. The game turns the switch off while a
// full-screen advertisement covers the round.
//
// What a callback may do: create, activate, deactivate, reparent and Destroy
// objects (destruction is deferred; new components join the per-frame lists
// when the next frame starts). What it may not do: free objects itself, or keep
// raw pointers past the frame (use Handle).
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeCast.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Routine;
class Collider2D;
struct Collision2D;

// Maps objects of an original tree to their copies during Instantiate.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Find(const Object* original) const = 0;
    // Points a handle at the copy of its target when the target was inside
    // the copied tree; handles to outside objects are left as they are.
    template <typename T>
    void Remap(Handle<T>& handle) const {
        if (T* target = handle.Get()) {
            if (Object* copy = Find(target)) handle.Reset(TypeCast<T>(copy));
        }
    }
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;
    // Copies carry the enabled flag and the derived type's fields, never the
    // lifecycle state or the owner (see ComponentT and World::Instantiate).
    Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return m_enabled && m_objectActive; }

    // Type name used by templates and logs; registered types override it.
    virtual std::string_view TypeName() const { return "Component"; }

    // Routines: run at once up to their first wait, then resumed by the world.
    // They stop when this component is disabled, deactivated or destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Delayed calls of methods registered by name (RegisterInvokable, usually in
    // Awake: clones and template instances register their own). They
    // run on the scaled clock and are cancelled when the component is destroyed.
    void RegisterInvokable(std::string name, std::function<void()> method);
    void Invoke(std::string_view name, float seconds);
    void InvokeRepeating(std::string_view name, float seconds, float repeatRate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    // Calls a registered method now; false when none has that name.
    bool CallRegistered(std::string_view name);

    // Cloning for World::Instantiate. Types deriving through ComponentT get
    // Clone for free; a type holding handles into its own tree overrides
    // RemapReferences to point them at the copy.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    // Animation tracks and bound actions write properties by name (e.g.
    // "alpha", "color", "fillAmount"); a component returns false for a name
    // it does not have, and the caller reports that as an asset error.
    virtual bool SetAnimatedFloat(std::string_view /*property*/, float /*value*/) { return false; }
    virtual bool SetAnimatedColor(std::string_view /*property*/, const Color& /*value*/) { return false; }

    // True for components whose per-frame and per-step work pauses while the
    // world's run switch is off (see the contract above). Most types answer
    // once for all; some by what they hold (a particle emitter by its effect).
    virtual bool FollowsRunSwitch() const { return false; }

    // Lifecycle callbacks, see the contract above.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component as not needing the call, so the world
    // skips it from then on: only overriding components cost per-frame time.
    virtual void FixedUpdate() { m_skipFixedUpdate = true; }
    virtual void Update() { m_skipUpdate = true; }
    virtual void LateUpdate() { m_skipLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, delivered to every component on the collider's object.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    // Visibility of a renderer on this object against the enabled cameras.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

protected:
    // Engine bookkeeping, not for game code (which has OnEnable/OnDisable):
    // told whenever isActiveAndEnabled(), IsDestroyPending() or the object's
    // layer may have changed, repeats included. It must not call back into
    // the scene; renderers use it to look at their visibility again.
    virtual void OnPresenceChanged() {}

private:
    friend class World;
    friend class GameObject;
    // Applies the combined enabled-and-active state, running callbacks.
    void ApplyActiveState(bool activeInHierarchy);

    GameObject* m_gameObject = nullptr;
    // Mirrors m_gameObject->activeInHierarchy() (false without an object),
    // kept by GameObject and World, so the per-frame loops asking
    // isActiveAndEnabled() read nothing outside the component.
    bool m_objectActive = false;
    std::vector<std::pair<std::string, std::function<void()>>> m_invokables;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledCalled = false;  // OnEnable ran and no OnDisable since
    bool m_started = false;
    bool m_destroyCalled = false;
    bool m_inFrameLists = false;  // merged into the world's per-frame lists
    bool m_freeing = false;       // its tree is being freed: leaving the world's lists
    bool m_skipUpdate = false;
    bool m_skipFixedUpdate = false;
    bool m_skipLateUpdate = false;
};

// CRTP base giving a component its Clone (a copy-constructed twin):
//   class Coin : public ComponentT<Coin> { ... };
template <typename Derived, typename Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine

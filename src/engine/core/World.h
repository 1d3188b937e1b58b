#pragma once
// The running scene set: owns every GameObject, the services, the game clock,
// the random source and the routine scheduler, and runs the frame loop.
//
// Several Worlds may exist side by side (tests do this); nothing here is
// global.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace engine {

namespace worlddetail {
// A new slot number, 0, 1, 2, ... (thread-safe).
std::size_t NextServiceSlot();
}  // namespace worlddetail

// Each service type's slot in every world's service table, handed out the
// first time the type is added or asked for.
template <typename T>
std::size_t ServiceSlot() {
    static const std::size_t slot = worlddetail::NextServiceSlot();
    return slot;
}

class Clock;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects ---------------------------------------------------------
    // A new active object (a root unless a parent is given).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deep copy of an object tree, keeping names, tags, layers, active flags
    // and local poses. Components are copied with Component::Clone and their
    // handles into the tree are remapped to the copy before the copy wakes
    // (Awake runs with every reference already pointing into the copy). A
    // component type that cannot be cloned is left out and logged.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    // Destruction takes effect at the end of the frame (children with the
    // parent; OnDisable then OnDestroy once per awoken component).
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component);
    // Frees everything pending right now. The frame loop calls it at its end;
    // hosts and tests may call it between frames.
    void FlushDestroyed();
    // Keeps a root object (and its tree) when a scene is unloaded.
    void DontDestroyOnLoad(GameObject& object);
    // Destroys every root object not kept with DontDestroyOnLoad.
    void UnloadSceneObjects();

    const std::vector<GameObject*>& roots() const { return m_roots; }
    // "Root/Child/Leaf" from the roots down; inactive objects included.
    GameObject* FindByPath(std::string_view path) const;
    // First object with this name anywhere, active ones only (depth first).
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    size_t objectCount() const { return m_objects.size(); }
    // Grows whenever any parent/child link changes (creation under a parent,
    // reparenting, freeing); caches of "what is above this object" compare it.
    std::uint64_t hierarchyStamp() const { return m_hierarchyStamp; }
    // Grows whenever any object's layer changes.
    std::uint64_t layerStamp() const { return m_layerStamp; }

    // --- services ----------------------------------------------------------
    template <typename T, typename... Args>
    T& AddService(Args&&... args) {
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *service;
        const std::size_t slot = ServiceSlot<T>();
        if (slot >= m_serviceBySlot.size()) m_serviceBySlot.resize(slot + 1, nullptr);
        m_serviceBySlot[slot] = service.get();
        m_services.push_back(std::move(service));
        return ref;
    }
    // The service added as exactly T, or null.
    template <typename T>
    T* GetService() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < m_serviceBySlot.size() ? static_cast<T*>(m_serviceBySlot[slot]) : nullptr;
    }

    // --- clock, randomness, dates -----------------------------------------
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Random& random() { return m_random; }
    // The date-time source; the system clock unless a test injects one.
    Clock& clock() const;
    void SetClock(std::shared_ptr<Clock> clock);

    // --- frame loop --------------------------------------------------------
    // While off, components that follow the run switch get no per-frame or
    // per-step calls (see Component.h). On at creation.
    void SetRunSwitch(bool on) { m_runSwitch = on; }
    bool runSwitch() const { return m_runSwitch; }
    // Runs one whole frame of the given real duration.
    void Tick(float unscaledSeconds);
    // Advances the physics (and its contacts) by one step at once, outside
    // the fixed-step cadence, as the portal world swap needs.
    void Simulate(float step);

    // --- routines and delayed calls (used through Component) ---------------
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void AddInvoke(Component& owner, std::string name, float seconds, float repeatRate);
    void CancelInvokes(const Component& owner, std::string_view name);  // "" = all
    bool IsInvoking(const Component& owner, std::string_view name) const;

    // Hooks for the engine's own parts: called when a component joins or
    // leaves its object (cloning, templates).
    void OnComponentAttached(Component& component);
    // Started, enabled and active in the hierarchy: it gets per-frame calls.
    static bool RunsPerFrame(const Component& c) { return c.m_enabledCalled && c.m_started; }

private:
    friend class GameObject;
    friend class Transform;
    struct RoutineEntry;
    struct InvokeEntry;
    struct TimedDestroy {
        Handle<GameObject> object;
        double at;
    };

    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void TickRoutines(bool endOfFrame);
    void TickInvokes();
    void MergeNewComponents();
    void RootAdded(GameObject& object);
    void RootRemoved(GameObject& object);
    // Frees whole trees (roots freed with an ancestor in the list are skipped).
    void FreeTrees(const std::vector<GameObject*>& roots);

    std::uint64_t m_hierarchyStamp = 1;
    std::uint64_t m_layerStamp = 1;
    bool m_runSwitch = true;
    Time m_time;
    Random m_random;
    std::shared_ptr<Clock> m_clock;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<GameObject*> m_pendingDestroy;
    std::vector<Component*> m_pendingComponentDestroy;
    std::vector<TimedDestroy> m_timedDestroy;

    // Per-phase dispatch lists (fixed step, update, late update) in the order
    // components were added. A component that does not override a phase's
    // call leaves that list after its first pass; freed components are
    // nulled and compacted at the end of the frame. New components wait in
    // m_newComponents until the next frame starts.
    static constexpr int kFixedPhase = 0, kUpdatePhase = 1, kLatePhase = 2;
    std::vector<Component*> m_phaseLists[3];
    std::vector<Component*> m_newComponents;
    std::vector<Component*> m_awaitingStart;

    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::vector<std::unique_ptr<InvokeEntry>> m_invokes;

    std::vector<std::unique_ptr<Service>> m_services;
    // Services by their type's slot (ServiceSlot): game code asks for them
    // many times a frame, so the answer is one array read, not a hash of the
    // type's name.
    std::vector<Service*> m_serviceBySlot;
};

}  // namespace engine

#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

std::size_t worlddetail::NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

struct World::RoutineEntry {
    Component* owner = nullptr;
    std::weak_ptr<void> ownerLife;
    Routine::Handle handle;
    bool dead = false;
};

struct World::InvokeEntry {
    Component* owner = nullptr;
    std::weak_ptr<void> ownerLife;
    std::string name;
    double at = 0;
    float repeatRate = 0;
    bool dead = false;
};

namespace {

// A round ends by freeing a whole level (tens of thousands of small blocks)
// in one frame. With glibc's fast bins those blocks are merged only when a
// later frame first asks for a large block, and that frame is the next
// round's first one, where the level is built. Without fast bins a block is
// merged as it is freed; small blocks still come from the per-thread cache.
void FreeSmallBlocksAtOnce() {
#if defined(__GLIBC__)
    static const bool once = [] { return mallopt(M_MXFAST, 0) == 1; }();
    (void)once;
#endif
}

constexpr size_t kExpectedObjects = 8192;

}  // namespace

World::World() : m_clock(std::make_shared<SystemClock>()) {
    FreeSmallBlocksAtOnce();
    // A round's level holds several thousand objects: room for them from the
    // start, so the first build does not rehash the table time and again.
    m_objects.reserve(kExpectedObjects);
}

World::~World() {
    // Tear down without callbacks: the world is going away as a whole.
    for (auto& entry : m_routines) {
        if (entry->handle) entry->handle.destroy();
    }
    m_routines.clear();
    m_invokes.clear();
    m_objects.clear();
    m_services.clear();
}

// --- objects -----------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    m_objects.emplace(&ref, std::move(object));
    ++m_hierarchyStamp;
    if (parent) {
        ref.m_transform.m_parent = parent;
        parent->m_children.push_back(&ref.m_transform);
    } else {
        RootAdded(ref);
    }
    ref.RefreshActiveInHierarchy();
    return ref;
}

void World::RootAdded(GameObject& object) {
    m_roots.push_back(&object);
}

void World::RootRemoved(GameObject& object) {
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), &object), m_roots.end());
}

namespace {
class MapOfClones final : public CloneMap {
public:
    std::unordered_map<const Object*, Object*> map;
    Object* Find(const Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? nullptr : it->second;
    }
};
}  // namespace

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    MapOfClones clones;
    std::vector<Component*> cloned;

    // Build the copy switched off so nothing wakes before references are fixed.
    auto copyTree = [&](auto& self, const GameObject& src, Transform* into) -> GameObject& {
        GameObject& dst = CreateGameObject(src.name(), into);
        if (into == parent)
            dst.m_activeSelf = false;  // the copy's root, switched on below
        else
            dst.m_activeSelf = src.m_activeSelf;
        dst.RefreshActiveInHierarchy();
        dst.m_tag = src.m_tag;
        dst.m_layer = src.m_layer;
        dst.m_transform.m_localPosition = src.m_transform.m_localPosition;
        dst.m_transform.m_localRotation = src.m_transform.m_localRotation;
        dst.m_transform.m_localScale = src.m_transform.m_localScale;
        dst.m_transform.MarkDirty();
        clones.map[&src] = &dst;
        for (const auto& c : src.m_components) {
            if (c->IsDestroyPending()) continue;
            std::unique_ptr<Component> copy = c->Clone();
            if (!copy) {
                Log::Errorf("Instantiate: component '{}' on '{}' cannot be copied; left out", c->TypeName(),
                            src.name());
                continue;
            }
            Component& added = dst.Attach(std::move(copy));
            clones.map[c.get()] = &added;
            cloned.push_back(&added);
        }
        for (const Transform* child : src.m_transform.children()) {
            if (!child->gameObject().IsDestroyPending()) self(self, child->gameObject(), &dst.m_transform);
        }
        return dst;
    };
    GameObject& root = copyTree(copyTree, original, parent);
    if (worldPositionStays) {
        // Keep the original's world pose under the new parent.
        root.m_transform.SetParent(nullptr, false);
        root.m_transform.SetLocalPosition(original.transform().position());
        root.m_transform.SetLocalRotation(original.transform().rotation());
        root.m_transform.SetLocalScale(original.transform().lossyScale());
        if (parent) root.m_transform.SetParent(parent, true);
    }
    for (Component* c : cloned) c->RemapReferences(clones);
    root.m_activeSelf = original.m_activeSelf;
    root.RefreshActiveInHierarchy();
    return &root;
}

namespace {
// Visits the tree parents first. `f` may run callbacks that change the tree:
// each object's children are walked from a copy taken before its own visit
// (a few on the stack; more on the heap).
template <typename F>
void ForEachInTree(GameObject& object, F&& f) {
    f(object);
    const std::vector<Transform*>& live = object.transform().children();
    constexpr size_t kOnStack = 16;
    if (live.size() <= kOnStack) {
        Transform* children[kOnStack];
        const size_t n = live.size();
        std::copy(live.begin(), live.end(), children);
        for (size_t i = 0; i < n; ++i) ForEachInTree(children[i]->gameObject(), f);
    } else {
        const std::vector<Transform*> children = live;
        for (Transform* child : children) ForEachInTree(child->gameObject(), f);
    }
}

// The same walk for `f` that changes no parent/child link (no callbacks):
// the children are read where they are.
template <typename F>
void ForEachInFixedTree(GameObject& object, F&& f) {
    f(object);
    for (Transform* child : object.transform().children()) ForEachInFixedTree(child->gameObject(), f);
}
}  // namespace

void World::Destroy(GameObject& object, float delaySeconds) {
    if (object.IsDestroyPending()) return;
    if (delaySeconds > 0) {
        m_timedDestroy.push_back({Handle<GameObject>(&object), m_time.timeAsDouble() + delaySeconds});
        return;
    }
    ForEachInFixedTree(object, [](GameObject& go) {
        go.m_destroyPending = true;
        for (auto& c : go.m_components) {
            c->m_destroyPending = true;
            c->OnPresenceChanged();
        }
    });
    m_pendingDestroy.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.IsDestroyPending()) return;
    component.m_destroyPending = true;
    component.OnPresenceChanged();
    m_pendingComponentDestroy.push_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform().root()->gameObject();
    root->m_dontDestroyOnLoad = true;
}

void World::UnloadSceneObjects() {
    const std::vector<GameObject*> roots = m_roots;
    for (GameObject* root : roots) {
        if (!root->m_dontDestroyOnLoad) Destroy(*root);
    }
}

void World::FreeTrees(const std::vector<GameObject*>& roots) {
    // The trees' routines and delayed calls stop: one pass over each list
    // for all the trees (their components carry m_freeing, set by the
    // caller) rather than one per tree or component. An owner freed earlier
    // has an expired life and is never looked at.
    const auto owned = [](const auto& entry) {
        return !entry->dead && !entry->ownerLife.expired() && entry->owner->m_freeing;
    };
    for (auto& r : m_routines)
        if (owned(r)) r->dead = true;
    for (auto& i : m_invokes)
        if (owned(i)) i->dead = true;
    std::vector<GameObject*> tree;
    for (GameObject* root : roots) {
        if (!m_objects.count(root)) continue;  // freed with an ancestor in this batch
        tree.clear();
        ForEachInFixedTree(*root, [&](GameObject& go) { tree.push_back(&go); });
        root->m_transform.DetachFromParent();
        ++m_hierarchyStamp;
        for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
            GameObject* go = *it;
            for (auto& service : m_services) service->OnObjectFreed(*this, *go);
            go->m_transform.m_children.clear();
            m_objects.erase(go);
        }
    }
}

void World::FlushDestroyed() {
    const double now = m_time.timeAsDouble();
    for (auto& timed : m_timedDestroy) {
        if (timed.at <= now) {
            if (GameObject* go = timed.object.Get()) Destroy(*go);
            timed.object.Reset();
        }
    }
    std::erase_if(m_timedDestroy, [](const TimedDestroy& t) { return !t.object; });

    bool freedAny = false;
    // Callbacks may destroy more; keep going until nothing is pending.
    while (!m_pendingDestroy.empty() || !m_pendingComponentDestroy.empty()) {
        std::vector<Component*> components = std::move(m_pendingComponentDestroy);
        m_pendingComponentDestroy.clear();
        for (Component* c : components) {
            GameObject& owner = c->gameObject();
            if (owner.IsDestroyPending()) continue;  // goes with its object
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                StopRoutines(*c);
                c->OnDisable();
            }
            if (c->m_awoken && !c->m_destroyCalled) {
                c->m_destroyCalled = true;
                c->OnDestroy();
            }
            StopRoutines(*c);
            CancelInvokes(*c, "");
            c->m_gameObject = nullptr;
            c->m_objectActive = false;
            auto& list = owner.m_components;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // Remove from the frame lists before the memory goes.
                for (auto& phase : m_phaseLists)
                    std::replace(phase.begin(), phase.end(), c, static_cast<Component*>(nullptr));
                std::erase(m_newComponents, c);
                std::erase(m_awaitingStart, c);
                list.erase(it);
                freedAny = true;
            }
        }

        std::vector<GameObject*> objects = std::move(m_pendingDestroy);
        m_pendingDestroy.clear();
        std::erase_if(objects, [this](GameObject* root) { return !m_objects.count(root); });  // freed earlier
        if (objects.empty()) continue;
        // Every dying tree hears OnDisable/OnDestroy first (more may be
        // destroyed meanwhile: those wait for the next pass), then the trees
        // leave the frame lists and are freed together.
        for (GameObject* root : objects) {
            ForEachInTree(*root, [&](GameObject& go) {
                for (size_t i = 0; i < go.m_components.size(); ++i) {
                    Component* c = go.m_components[i].get();
                    if (c->m_enabledCalled) {
                        c->m_enabledCalled = false;
                        StopRoutines(*c);
                        c->OnDisable();
                    }
                    if (c->m_awoken && !c->m_destroyCalled) {
                        c->m_destroyCalled = true;
                        c->OnDestroy();
                    }
                }
            });
        }
        // Null the trees' components in the frame lists, then free them.
        // Every non-null entry of these lists is a live component, so a flag
        // on the dying ones answers without a set; lists holding none of them
        // are left alone.
        bool inFrameLists = false, merging = false;
        for (GameObject* root : objects) {
            ForEachInFixedTree(*root, [&](GameObject& go) {
                for (auto& c : go.m_components) {
                    c->m_freeing = true;
                    if (c->m_inFrameLists)
                        inFrameLists = true;
                    else
                        merging = true;
                }
            });
        }
        auto isDying = [](Component* c) { return c && c->m_freeing; };
        if (inFrameLists) {
            for (auto& phase : m_phaseLists) std::replace_if(phase.begin(), phase.end(), isDying, nullptr);
            std::erase_if(m_awaitingStart, isDying);
        }
        if (merging) std::erase_if(m_newComponents, isDying);
        FreeTrees(objects);
        freedAny = true;
    }
    if (freedAny) {
        for (auto& phase : m_phaseLists) std::erase(phase, nullptr);
    }
    std::erase_if(m_routines, [](const auto& r) {
        if (r->dead && r->handle) r->handle.destroy();
        return r->dead;
    });
    std::erase_if(m_invokes, [](const auto& i) { return i->dead; });
}

GameObject* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : m_roots) {
        if (root->name() != first || root->IsDestroyPending()) continue;
        if (rest.empty()) return root;
        if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    auto search = [&](auto& self, GameObject& go) -> void {
        if (found || !go.activeInHierarchy()) return;
        if (go.name() == name && !go.IsDestroyPending()) {
            found = &go;
            return;
        }
        for (Transform* child : go.transform().children()) self(self, child->gameObject());
    };
    for (GameObject* root : m_roots) search(search, *root);
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto search = [&](auto& self, GameObject& go) -> void {
        if (!go.activeInHierarchy() || go.IsDestroyPending()) return;
        if (go.tag() == tag) out.push_back(&go);
        for (Transform* child : go.transform().children()) self(self, child->gameObject());
    };
    for (GameObject* root : m_roots) search(search, *root);
    return out;
}

void World::OnComponentAttached(Component& component) {
    m_newComponents.push_back(&component);
}

void World::MergeNewComponents() {
    for (Component* c : m_newComponents) {
        c->m_inFrameLists = true;
        for (auto& phase : m_phaseLists) phase.push_back(c);
        m_awaitingStart.push_back(c);
    }
    m_newComponents.clear();
}

// --- frame loop --------------------------------------------------------------

void World::Tick(float unscaledSeconds) {
    const int steps = m_time.BeginFrame(unscaledSeconds);
    for (auto& s : m_services) s->OnFrameStart(*this);
    MergeNewComponents();
    RunStarts();
    for (int i = 0; i < steps; ++i) {
        m_time.BeginFixedStep();
        RunFixedUpdates();
        for (auto& s : m_services) s->OnFixedStep(*this, m_time.fixedDeltaTime());
        m_time.EndFixedStep();
    }
    RunUpdates();
    TickRoutines(false);
    TickInvokes();
    for (auto& s : m_services) s->OnAfterUpdate(*this);
    RunLateUpdates();
    for (auto& s : m_services) s->OnAfterLateUpdate(*this);
    for (auto& s : m_services) s->OnRender(*this);
    TickRoutines(true);
    for (auto& s : m_services) s->OnEndOfFrame(*this);
    FlushDestroyed();
}

void World::Simulate(float step) {
    for (auto& s : m_services) s->OnFixedStep(*this, step);
}

void World::RunStarts() {
    // Starts may add components; those wait for the next frame.
    std::vector<Component*> waiting = std::move(m_awaitingStart);
    m_awaitingStart.clear();
    std::vector<Component*> still;
    for (Component* c : waiting) {
        if (c->IsDestroyPending()) continue;
        if (!c->m_enabledCalled) {
            still.push_back(c);
            continue;
        }
        c->m_started = true;
        c->Start();
    }
    // Keep order: the ones still waiting go first, then any added meanwhile.
    still.insert(still.end(), m_awaitingStart.begin(), m_awaitingStart.end());
    m_awaitingStart = std::move(still);
}

namespace {

// One dispatch pass over a phase list. A component that turns out not to
// override the call (its skip flag is set) leaves the list for good, so
// components without per-frame work cost nothing after their first frame.
template <typename Call, typename Skips>
void RunPhase(std::vector<Component*>& list, bool runSwitch, Call call, Skips skips) {
    bool dropped = false;
    const size_t n = list.size();  // components merged later wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (skips(*c)) {
            list[i] = nullptr;
            dropped = true;
            continue;
        }
        if (c->IsDestroyPending() || !World::RunsPerFrame(*c)) continue;
        if (!runSwitch && c->FollowsRunSwitch()) continue;
        call(*c);
        if (skips(*c)) {
            list[i] = nullptr;
            dropped = true;
        }
    }
    if (dropped) std::erase(list, nullptr);
}

}  // namespace

void World::RunFixedUpdates() {
    RunPhase(
        m_phaseLists[kFixedPhase], m_runSwitch, [](Component& c) { c.FixedUpdate(); },
        [](const Component& c) { return c.m_skipFixedUpdate; });
}

void World::RunUpdates() {
    RunPhase(
        m_phaseLists[kUpdatePhase], m_runSwitch, [](Component& c) { c.Update(); },
        [](const Component& c) { return c.m_skipUpdate; });
}

void World::RunLateUpdates() {
    RunPhase(
        m_phaseLists[kLatePhase], m_runSwitch, [](Component& c) { c.LateUpdate(); },
        [](const Component& c) { return c.m_skipLateUpdate; });
}

// --- routines ----------------------------------------------------------------

namespace {

// Resumes `h` and keeps going through finished inner routines. Returns true
// when `h` has finished.
bool Advance(Routine::Handle h, const Time& time, bool endPhase);

void BeginWait(RoutineWait& w, const Time& time, bool endPhase) {
    w.setFrame = time.frameCount();
    w.setAtEndOfFrame = endPhase;
    if (w.kind == RoutineWait::Kind::Seconds) w.until = time.timeAsDouble() + w.seconds;
    if (w.kind == RoutineWait::Kind::RealtimeSeconds) w.until = time.unscaledTimeAsDouble() + w.seconds;
    if (w.kind == RoutineWait::Kind::Frames) w.until = static_cast<double>(time.frameCount() + w.frames);
}

bool Advance(Routine::Handle h, const Time& time, bool endPhase) {
    for (;;) {
        h.promise().wait = {};
        h.promise().child = {};
        h.resume();
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::Errorf("Routine stopped by an exception: {}", e.what());
            } catch (...) {
                Log::Error("Routine stopped by an unknown exception");
            }
            return true;
        }
        if (h.done()) return true;
        RoutineWait& w = h.promise().wait;
        if (w.kind == RoutineWait::Kind::Child) {
            if (Advance(h.promise().child, time, endPhase)) continue;  // inner one done at once
            return false;
        }
        BeginWait(w, time, endPhase);
        return false;
    }
}

bool WaitOver(const RoutineWait& w, const Time& time, bool endPhase) {
    using K = RoutineWait::Kind;
    if (w.kind == K::EndOfFrame) {
        return endPhase && (w.setFrame < time.frameCount() || !w.setAtEndOfFrame);
    }
    if (endPhase) return false;
    if (w.setFrame >= time.frameCount()) return false;  // never in the frame the wait began
    switch (w.kind) {
        case K::Frames:
            return static_cast<double>(time.frameCount()) >= w.until;
        case K::Seconds:
            return time.timeAsDouble() >= w.until;
        case K::RealtimeSeconds:
            return time.unscaledTimeAsDouble() >= w.until;
        case K::Until:
            return !w.condition || w.condition();
        default:
            return true;
    }
}

// Resumes `h` if its wait (or its inner routine's) is over; true when done.
bool Step(Routine::Handle h, const Time& time, bool endPhase) {
    RoutineWait& w = h.promise().wait;
    if (w.kind == RoutineWait::Kind::Child) {
        Routine::Handle child = h.promise().child;
        if (!child.done() && !Step(child, time, endPhase)) return false;
        return Advance(h, time, endPhase);
    }
    if (!WaitOver(w, time, endPhase)) return false;
    return Advance(h, time, endPhase);
}

}  // namespace

void World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return;
    if (!owner.isActiveAndEnabled() || owner.IsDestroyPending()) {
        Log::Warningf("Routine not started: '{}' on '{}' is inactive", owner.TypeName(),
                      owner.gameObject().name());
        return;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->owner = &owner;
    entry->ownerLife = owner.LifeToken();
    entry->handle = routine.Release();
    RoutineEntry* raw = entry.get();
    m_routines.push_back(std::move(entry));
    if (Advance(raw->handle, m_time, false)) raw->dead = true;
}

void World::StopRoutines(const Component& owner) {
    // Marked only: the routine may be the one running right now. Dead
    // entries are destroyed at the end of the frame and never resumed.
    for (auto& r : m_routines) {
        if (r->owner == &owner) r->dead = true;
    }
}

void World::TickRoutines(bool endOfFrame) {
    for (size_t i = 0; i < m_routines.size(); ++i) {
        RoutineEntry* r = m_routines[i].get();
        if (r->dead) continue;
        if (r->ownerLife.expired()) {
            r->dead = true;
            continue;
        }
        if (Step(r->handle, m_time, endOfFrame)) r->dead = true;
    }
}

// --- delayed calls -----------------------------------------------------------

void World::AddInvoke(Component& owner, std::string name, float seconds, float repeatRate) {
    auto entry = std::make_unique<InvokeEntry>();
    entry->owner = &owner;
    entry->ownerLife = owner.LifeToken();
    entry->name = std::move(name);
    entry->at = m_time.timeAsDouble() + std::max(0.0f, seconds);
    entry->repeatRate = repeatRate;
    m_invokes.push_back(std::move(entry));
}

void World::CancelInvokes(const Component& owner, std::string_view name) {
    for (auto& i : m_invokes) {
        if (i->owner == &owner && (name.empty() || i->name == name)) i->dead = true;
    }
}

bool World::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const auto& i) {
        return !i->dead && i->owner == &owner && (name.empty() || i->name == name);
    });
}

void World::TickInvokes() {
    const double now = m_time.timeAsDouble();
    for (size_t i = 0; i < m_invokes.size(); ++i) {
        InvokeEntry* entry = m_invokes[i].get();
        if (entry->dead || entry->at > now) continue;
        if (entry->ownerLife.expired() || entry->owner->IsDestroyPending()) {
            entry->dead = true;
            continue;
        }
        if (entry->repeatRate > 0)
            entry->at += entry->repeatRate;
        else
            entry->dead = true;
        if (!entry->owner->CallRegistered(entry->name)) {
            Log::Warningf("Invoke: no method '{}' registered on '{}'", entry->name,
                          entry->owner->gameObject().name());
            entry->dead = true;
        }
    }
}

// --- clock -------------------------------------------------------------------

void World::SetClock(std::shared_ptr<Clock> clock) {
    if (clock) m_clock = std::move(clock);
}

Clock& World::clock() const {
    return *m_clock;
}

}  // namespace engine

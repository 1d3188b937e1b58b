#pragma once
// A scene object: name, tag, layer, active flag, a Transform and an ordered
// list of components. Objects are made and owned by a World
// (World::CreateGameObject, World::Instantiate) and freed by World::Destroy.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *m_world; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    // Physics and render layer, 0..31.
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Activation and deactivation run OnEnable/OnDisable (and Awake the first
    // time) on every component whose activeInHierarchy changes, parents first.
    void SetActive(bool active);

    // Adds a component; Awake and OnEnable run at once if the object is active
    // in the hierarchy. Start runs at the beginning of the next frame.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Attaches an already constructed component (template loading, cloning).
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_components) {
            if (auto* t = TypeCast<T>(c.get()); t && !c->IsDestroyPending()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components) {
            if (auto* t = TypeCast<T>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
        }
        return out;
    }
    // Self first, then descendants depth-first in child order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.children()) {
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Calls f(Component&) for every live component here and below, in
    // GetComponentsInChildren's order: one walk where several lists of
    // different types are gathered at once.
    template <typename F>
    void ForEachComponentInChildren(bool includeInactive, F&& f) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (!c->IsDestroyPending()) f(*c);
        for (Transform* child : m_transform.children())
            child->gameObject().ForEachComponentInChildren(includeInactive, f);
    }
    // Self first, then ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &m_transform; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (auto* found = go.GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    bool dontDestroyOnLoad() const { return m_dontDestroyOnLoad; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    Component& Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy for this subtree and runs the callbacks.
    void RefreshActiveInHierarchy();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components) {
            if (auto* t = TypeCast<T>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
        }
        for (Transform* child : m_transform.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }

    World* m_world;
    Transform m_transform;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // set once the object is placed in its world
    bool m_dontDestroyOnLoad = false;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine

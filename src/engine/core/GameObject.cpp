#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : m_world(&world), m_transform(*this), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warningf("Layer {} out of range 0..31 on '{}'; keeping {}", layer, m_name, m_layer);
        return;
    }
    if (m_layer == layer) return;
    m_layer = layer;
    ++m_world->m_layerStamp;
    for (const auto& c : m_components) c->OnPresenceChanged();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.m_gameObject = this;
    ref.m_objectActive = m_activeInHierarchy;
    m_components.push_back(std::move(component));
    m_world->OnComponentAttached(ref);
    if (m_activeInHierarchy) ref.ApplyActiveState(true);
    return ref;
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = m_transform.parent();
    const bool active = m_activeSelf && (parent == nullptr || parent->gameObject().m_activeInHierarchy);
    if (active == m_activeInHierarchy) return;
    m_activeInHierarchy = active;
    for (const auto& c : m_components) c->m_objectActive = active;  // before any callback can look
    // Index loops: callbacks may add components or children while we walk.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (!c->IsDestroyPending()) c->ApplyActiveState(m_activeInHierarchy);
        if (m_activeInHierarchy != active) return;  // a callback flipped us back; it did the rest
    }
    // Callbacks below may add, remove or move children: walk a copy (a few on
    // the stack, more on the heap) taken before the first of them.
    const std::vector<Transform*>& live = m_transform.children();
    constexpr size_t kOnStack = 16;
    if (live.size() <= kOnStack) {
        Transform* children[kOnStack];
        const size_t n = live.size();
        std::copy(live.begin(), live.end(), children);
        for (size_t i = 0; i < n; ++i) children[i]->gameObject().RefreshActiveInHierarchy();
    } else {
        const std::vector<Transform*> children = live;
        for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
    }
}

}  // namespace engine

/*
 * Keeps a list of named receivers per component and hands a clip event to the one whose name
 * matches. The map is keyed by raw address, so each entry also holds the component's life token;
 * Register and Dispatch compare tokens and drop what an earlier component at that address left
 * behind. Unregister and Forget remove by address alone, without that comparison.
 */
#include "engine/anim/AnimationEventRegistry.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Compares ownership rather than pointers, so two lives can be told apart even after one has
// expired.
bool SameLife(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

void AnimationEventRegistry::Register(Component& component, std::string function, Receiver receiver) {
    Entry& entry = m_entries[&component];
    const std::weak_ptr<void> life = component.LifeToken();
    if (entry.life.expired() || !SameLife(entry.life, life)) {
        entry.receivers.clear();  // left by a freed component at this address
        entry.life = life;
    }
    for (auto& [name, r] : entry.receivers) {
        if (name == function) {
            r = std::move(receiver);
            return;
        }
    }
    entry.receivers.emplace_back(std::move(function), std::move(receiver));
}

void AnimationEventRegistry::Unregister(const Component& component, std::string_view function) {
    auto it = m_entries.find(&component);
    if (it == m_entries.end()) return;
    std::erase_if(it->second.receivers, [&](const auto& r) { return r.first == function; });
    // Empty entries go, so componentCount covers only components with receivers.
    if (it->second.receivers.empty()) m_entries.erase(it);
}

bool AnimationEventRegistry::Dispatch(Component& component, const AnimationEvent& event) {
    auto it = m_entries.find(&component);
    if (it == m_entries.end()) return false;
    if (!SameLife(it->second.life, component.LifeToken())) {
        m_entries.erase(it);
        return false;
    }
    for (auto& [name, receiver] : it->second.receivers) {
        if (name == event.function) {
            // A copy: the receiver may register or unregister while it runs.
            Receiver call = receiver;
            if (call) call(event);
            return true;
        }
    }
    return false;
}

void AnimationEventRegistry::Forget(const GameObject& object) {
    if (m_entries.empty()) return;
    for (const auto& c : object.components()) m_entries.erase(c.get());
}

}  // namespace engine

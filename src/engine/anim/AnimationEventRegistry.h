#pragma once
// Receivers of clip events that take the event's argument. A component
// registers them on its own instance, usually in Awake (a copy made by
// Instantiate registers its own in its Awake):
//
//   world().GetService<AnimatorSystem>()->events().Register(
//       *this, "PlaySound", [this](const AnimationEvent& e) { Play(e.stringParameter); });
//
// Clip events without a registered receiver fall back to the component's
// plain registered methods (Component::RegisterInvokable), which ignore the
// argument. Entries die with their component.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Component;
class GameObject;

class AnimationEventRegistry {
public:
    using Receiver = std::function<void(const AnimationEvent&)>;

    // Registering a name again on the same component replaces its receiver.
    void Register(Component& component, std::string function, Receiver receiver);
    void Unregister(const Component& component, std::string_view function);
    // Calls the receiver `component` registered for the event's function;
    // false when there is none.
    bool Dispatch(Component& component, const AnimationEvent& event);
    // Drops the entries of the object's components (it is being freed).
    void Forget(const GameObject& object);
    size_t componentCount() const { return m_entries.size(); }

private:
    struct Entry {
        // Guards against a freed component whose address was reused.
        std::weak_ptr<void> life;
        std::vector<std::pair<std::string, Receiver>> receivers;
    };
    std::unordered_map<const Component*, Entry> m_entries;
};

}  // namespace engine

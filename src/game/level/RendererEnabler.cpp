/*
 * Finds a component by its type name when the object wakes, then enables it and tells the optional
 * pickup when the picture comes into view.
 */
#include "game/level/RendererEnabler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/level/Pickup.h"

namespace game {

void RendererEnabler::RemapReferences(const engine::CloneMap& map) {
    map.Remap(componentToEnable);
    map.Remap(componentObject);
    map.Remap(pickup);
}

void RendererEnabler::Awake() {
    engine::GameObject* holder = componentObject.Get();
    // A componentToEnable that is already set wins; the search by type name only fills a gap.
    if (holder == nullptr || componentToEnable) return;
    for (const auto& c : holder->components()) {
        if (c->TypeName() == componentType) {
            componentToEnable = c.get();
            return;
        }
    }
    engine::Log::Warningf("{}: '{}' has no {} to switch on", gameObject().name(), holder->name(),
                          componentType);
}

void RendererEnabler::OnBecameVisible() {
    if (auto* c = componentToEnable.Get()) c->SetEnabled(true);
    if (auto* p = pickup.Get()) p->OnBecameVisible();
}

}  // namespace game

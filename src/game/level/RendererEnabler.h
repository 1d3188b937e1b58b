#pragma once
// Sits on the child that carries an object's picture: when that picture
// comes into view it switches `componentToEnable` on and tells `pickup`
// (optional) that it came into view.
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Pickup;

class RendererEnabler : public engine::ComponentT<RendererEnabler> {
    HOPRUN_COMPONENT("RendererEnabler")

public:
    engine::Handle<engine::Component> componentToEnable;
    // Templates name the object holding that component (`componentToEnable`
    // there) and its type name; read into `componentToEnable` when it wakes.
    engine::Handle<engine::GameObject> componentObject;
    std::string componentType;
    engine::Handle<Pickup> pickup;

    void Awake() override;
    void OnBecameVisible() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game

#pragma once
// The device's back key (Escape on desktop) presses this screen's back or
// close button, exactly as a tap on it would. Only the buttons of visible
// screens react: a component runs only while its object is active.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace ui {

class SuperButton;

class AndroidBackButton : public engine::ComponentT<AndroidBackButton> {
    HOPRUN_COMPONENT("AndroidBackButton")
    engine::Handle<SuperButton> superButton;

    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace ui

/*
 * Turns an Escape key press into a click on the linked button, if that still exists.
 */
#include "ui/framework/AndroidBackButton.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "ui/framework/SuperButton.h"

namespace ui {

void AndroidBackButton::Update() {
    const engine::Input* input = world().GetService<engine::Input>();
    if (!input || !input->GetKeyDown(engine::KeyCode::Escape)) return;
    if (SuperButton* button = superButton.Get()) button->OnClick();
}

// Lets a cloned screen's handle point at its own button.
void AndroidBackButton::RemapReferences(const engine::CloneMap& map) { map.Remap(superButton); }

}  // namespace ui

#pragma once
// One page of a RadioController, with its tab button. Selecting runs
// OnSelect, shows the page and plays onAnim; deselecting runs OnDeselect and
// plays offAnim (whose end calls DisableRadioMenu to hide the page), or
// hides the page at once when it has no animator or is already hidden.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/ActionList.h"

namespace ui {

class RadioMenu : public engine::ComponentT<RadioMenu> {
    HOPRUN_COMPONENT("RadioMenu")
    RadioMenu() = default;
    RadioMenu(const RadioMenu& other)
        : ComponentT(other), radioButtonAnimator(other.radioButtonAnimator), onAnim(other.onAnim),
          offAnim(other.offAnim), OnSelect(other.OnSelect), OnDeselect(other.OnDeselect) {}

    engine::Handle<engine::Animator> radioButtonAnimator;
    std::string onAnim = "On";
    std::string offAnim = "Off";
    engine::ui::ActionList OnSelect;
    engine::ui::ActionList OnDeselect;

    engine::Handle<engine::Animator> anim;
    bool initialized = false;
    bool selected = false;
    bool awaitingDisable = false;

    // Only the first call counts.
    void Initialize(bool select);
    void SelectRadioMenu();
    void DeselectRadioMenu();
    void DisableRadioMenu();

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool m_resolved = false;
    void ResolveActions();
};

}  // namespace ui

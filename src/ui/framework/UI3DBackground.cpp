/*
 * Keeps one menu background reachable per world through FrameworkState, and moves its camera by
 * writing an animator integer. UI3DBackgroundNotifier goes through that shared entry, so it needs
 * no reference of its own to the background.
 */
#include "ui/framework/UI3DBackground.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/framework/FrameworkState.h"

namespace ui {

UI3DBackground* UI3DBackground::Of(const engine::World& world) {
    const FrameworkState* state = FrameworkState::Of(world);
    return state ? state->background3D.Get() : nullptr;
}

void UI3DBackground::Awake() {
    onBGEnabled.Resolve(gameObject());
    onBGDisabled.Resolve(gameObject());
    // An occupied entry is kept, so a second background never replaces the first.
    if (FrameworkState* state = FrameworkState::Of(world()); state && !state->background3D)
        state->background3D = this;
    // Has to follow the Resolve calls, because hiding raises onBGDisabled.
    if (disableOnAwake) ToggleVisibility(false);
}

void UI3DBackground::SetLocation(UIBackgroundIDs id) {
    // Stored even without an animator, so GetCurrentLocation still reports the last request.
    location = static_cast<int>(id);
    if (engine::Animator* a = cameraAnimator.Get()) a->SetInteger("Location", location);
}

void UI3DBackground::ToggleVisibility(bool enabled) {
    if (engine::GameObject* bg = backgroundContainer.Get()) bg->SetActive(enabled);
    if (enabled)
        onBGEnabled.Invoke();
    else
        onBGDisabled.Invoke();
}

void UI3DBackground::RemapReferences(const engine::CloneMap& map) {
    map.Remap(cameraAnimator);
    map.Remap(backgroundContainer);
    onBGEnabled.Remap(map);
    onBGDisabled.Remap(map);
}

void UI3DBackgroundNotifier::SetLocation(int id) {
    if (UI3DBackground* bg = UI3DBackground::Of(world()))
        bg->SetLocation(id);
    else
        engine::Log::Warningf("'{}': no menu background to move", gameObject().name());
}

}  // namespace ui

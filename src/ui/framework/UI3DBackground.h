#pragma once
// The scene behind the menus, whose camera moves between named locations
// (the camera animator's integer "Location"). The first one of a world is
// the world's (FrameworkState::background3D); later ones are left alone.
#include <span>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/ui/ActionList.h"

namespace ui {

enum class UIBackgroundIDs : int { MainMenu = 0, Characters = 1 };

inline std::span<const engine::EnumMember<UIBackgroundIDs>> EnumMembers(UIBackgroundIDs) {
    static constexpr engine::EnumMember<UIBackgroundIDs> kMembers[] = {{UIBackgroundIDs::MainMenu, "MainMenu"},
                                                                       {UIBackgroundIDs::Characters, "Characters"}};
    return kMembers;
}

class UI3DBackground : public engine::ComponentT<UI3DBackground> {
    HOPRUN_COMPONENT("UI3DBackground")
    bool disableOnAwake = false;
    engine::Handle<engine::Animator> cameraAnimator;
    engine::Handle<engine::GameObject> backgroundContainer;
    engine::ui::ActionList onBGEnabled;
    engine::ui::ActionList onBGDisabled;
    int location = 0;

    static UI3DBackground* Of(const engine::World& world);

    UIBackgroundIDs GetCurrentLocation() const { return static_cast<UIBackgroundIDs>(location); }
    void SetLocation(UIBackgroundIDs id);
    void SetLocation(int id) { SetLocation(static_cast<UIBackgroundIDs>(id)); }
    void ToggleVisibility(bool enabled);

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

class UI3DBackgroundNotifier : public engine::ComponentT<UI3DBackgroundNotifier> {
    HOPRUN_COMPONENT("UI3DBackgroundNotifier")
    UIBackgroundIDs location = UIBackgroundIDs::MainMenu;  // data only

    void SetLocation(int location);
};

}  // namespace ui

#pragma once
// One screen: the component on a screen's root object. Every show and hide
// of the screen goes through Transition, which plays the screen's animation
// state machine ("On", "OnIdle", "Off", "OffIdle") and shows or hides its
// companions. Visibility is the state machine's business: after Init the
// canvas group is invisible and untappable, and only the "On"/"OnIdle"
// states bring it back (see assets/Anim/Panel.json); "Off"/"OffIdle" end by
// calling DisablePanel or FinishDisableTransition from a clip event.
//
// States: hidden (object inactive); invisible but active (after Init, before
// any transition); showing; hiding (the "Off" clip runs until its end event
// deactivates the object).
//
// Clip events reach OnStartupComplete, DisablePanel and
// FinishDisableTransition by name; buttons reach the bindable methods.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/framework/PanelID.h"

namespace ui {

class PanelManager;

class Panel : public engine::ComponentT<Panel> {
    HOPRUN_COMPONENT("Panel")
    static constexpr std::string_view onTransitionName = "On";
    static constexpr std::string_view onIdleTransitionName = "OnIdle";
    static constexpr std::string_view offTransitionName = "Off";
    static constexpr std::string_view offIdleTransitionName = "OffIdle";

    Panel() = default;
    // Settings only: a copy starts before Init, without a disable callback.
    Panel(const Panel& other);

    // --- template data ---------------------------------------------------
    PanelID id = PanelID::Popups;
    bool addToNavigationHistory = true;
    // Activated each time this panel's object becomes active.
    std::vector<engine::Handle<engine::GameObject>> enableObjectsOnEnable;
    // Companions shown with this panel (an active one is left alone).
    std::vector<PanelID> otherPanelsToShow;
    // Hidden whenever this panel is shown.
    std::vector<PanelID> otherPanelsToNotShow;
    engine::ui::ActionList onTransitionOn;
    // Hidden whenever this panel is hidden.
    std::vector<PanelID> otherPanelsToDisableWithThis;
    engine::ui::ActionList onTransitionOff;
    // FinishDisableTransition deactivates the object only when set.
    bool disableGameobjectWhenOff = true;

    // --- run time ----------------------------------------------------------
    // Run at the end of the frame in which the object is deactivated; stays
    // set for later hides until replaced (PanelManager::SetPanelDisableCallback).
    std::function<void()> disableCallback;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;
    bool startupComplete = false;

    // Active, touched by a transition since Init, and not hiding. A screen
    // still invisible since Init would switch itself off when its start-up
    // clip ends, and a hiding one when its "Off" clip ends: a screen shown
    // with either as a companion must show it, or it comes up without it.
    bool isShown() const;

    // Called once by the manager at its creation.
    void Init();
    // The core show/hide step: any name but "Off" shows (activating the
    // object, recording history, showing companions, running onTransitionOn);
    // "Off" hides companions and runs onTransitionOff. Then the state `name`
    // is played from its start if the object is active.
    void Transition(std::string_view transitionName);
    void PerformDefaultOnTransition() { Transition(onTransitionName); }
    void PerformDefaultOffTransition() { Transition(offTransitionName); }
    void NavigateBack();
    void ReturnToScreen(PanelID panelID);
    // If no transition happened since Init: invisible, untappable, inactive.
    void OnStartupComplete();
    // Invisible, untappable, then inactive.
    void DisablePanel();
    // Inactive, when disableGameobjectWhenOff is set.
    void FinishDisableTransition();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool CacheAnimator();
    bool CacheCanvasGroup();
    void MakeInvisible();
    PanelManager* manager() const;
};

}  // namespace ui

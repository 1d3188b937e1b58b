/*
 * Carries one screen through its show and hide steps. Transition does the bookkeeping first
 * (history, companions, action lists) and plays the animation state last; the bookkeeping goes
 * through the PanelManager, which calls Transition on other panels, so calls nest. A clip's end
 * event comes back by name through the invokables registered in Awake and switches the object off,
 * and OnDisable then hands disableCallback to the manager. startupComplete links these steps: Init
 * clears it, and the first transition or OnStartupComplete sets it.
 */
#include "ui/framework/Panel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/framework/PanelManager.h"

namespace ui {

// Run-time members are not in the list and take their in-class defaults: null handles, no
// callback, startupComplete false. A new settings field has to be added here by hand, or copies
// get its default.
Panel::Panel(const Panel& other)
    : ComponentT(other),
      id(other.id),
      addToNavigationHistory(other.addToNavigationHistory),
      enableObjectsOnEnable(other.enableObjectsOnEnable),
      otherPanelsToShow(other.otherPanelsToShow),
      otherPanelsToNotShow(other.otherPanelsToNotShow),
      onTransitionOn(other.onTransitionOn),
      otherPanelsToDisableWithThis(other.otherPanelsToDisableWithThis),
      onTransitionOff(other.onTransitionOff),
      disableGameobjectWhenOff(other.disableGameobjectWhenOff) {}

PanelManager* Panel::manager() const { return PanelManager::Of(world()); }

// Looks the component up only while the handle is empty, so repeated calls are cheap once it is
// found. Each failing call logs again.
bool Panel::CacheAnimator() {
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
    if (anim) return true;
    engine::Log::Errorf("Could not find Animator component on '{}'", gameObject().name());
    return false;
}

bool Panel::CacheCanvasGroup() {
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (canvasGroup) return true;
    engine::Log::Errorf("Could not find Canvas Group component on '{}'", gameObject().name());
    return false;
}

// Uses the handle as it stands and does nothing when it is empty, so callers run CacheCanvasGroup
// first.
void Panel::MakeInvisible() {
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void Panel::Init() {
    if (!CacheAnimator()) return;
    startupComplete = false;
    if (!CacheCanvasGroup()) return;
    MakeInvisible();
}

void Panel::Transition(std::string_view transitionName) {
    // Without an Animator the whole transition is dropped: no history entry, no companions, no
    // actions.
    if (!CacheAnimator()) return;
    // Set before anything else runs, so a start-up clip that ends later finds the flag set and
    // OnStartupComplete leaves this screen alone.
    startupComplete = true;
    PanelManager* panels = manager();
    if (transitionName != offTransitionName) {
        if (!gameObject().activeSelf()) gameObject().SetActive(true);
        if (panels) {
            // Recorded before the companions are shown, so a companion that records itself too
            // lands above this panel in the history.
            if (addToNavigationHistory) panels->AddScreenToNavHistory(id);
            // A shown companion is left alone (its entry is not replayed);
            // one that is active but not shown (see isShown) is shown.
            for (PanelID other : otherPanelsToShow) {
                // An empty slot counts as not enabled, so EnableScreen is still called and logs
                // its warning.
                const Panel* companion = panels->panel(other);
                if (!panels->IsScreenEnabled(other) || (companion && !companion->isShown()))
                    panels->EnableScreen(other);
            }
            // Runs after the show list, so an id in both lists is told "Off" last.
            for (PanelID other : otherPanelsToNotShow) panels->DisableScreen(other);
        }
        onTransitionOn.Invoke();
    } else {
        if (panels)
            for (PanelID other : otherPanelsToDisableWithThis) panels->DisableScreen(other);
        onTransitionOff.Invoke();
    }
    // The handlers above may have hidden this panel again (a companion list
    // naming it); it plays only while its object is active.
    if (gameObject().activeInHierarchy())
        if (engine::Animator* a = anim.Get()) a->Play(transitionName, 0, 0);
}

bool Panel::isShown() const {
    if (!gameObject().activeSelf() || !startupComplete) return false;
    const engine::Animator* a = anim.Get();
    // Without a cached Animator, an active panel past start-up counts as shown.
    return !a || !(a->IsInState(offTransitionName) || a->IsInState(offIdleTransitionName));
}

void Panel::NavigateBack() {
    if (PanelManager* panels = manager()) panels->NavigateBack();
}

void Panel::ReturnToScreen(PanelID panelID) {
    if (PanelManager* panels = manager()) panels->ReturnToScreen(panelID);
}

void Panel::OnStartupComplete() {
    if (startupComplete) return;
    startupComplete = true;
    CacheCanvasGroup();
    MakeInvisible();
    gameObject().SetActive(false);
}

void Panel::DisablePanel() {
    CacheCanvasGroup();
    MakeInvisible();
    gameObject().SetActive(false);
}

void Panel::FinishDisableTransition() {
    if (disableGameobjectWhenOff) gameObject().SetActive(false);
}

void Panel::Awake() {
    onTransitionOn.Resolve(gameObject());
    onTransitionOff.Resolve(gameObject());
    // The screens' clips end in these events.
    RegisterInvokable("OnStartupComplete", [this] { OnStartupComplete(); });
    RegisterInvokable("DisablePanel", [this] { DisablePanel(); });
    RegisterInvokable("FinishDisableTransition", [this] { FinishDisableTransition(); });
}

void Panel::OnEnable() {
    for (const auto& object : enableObjectsOnEnable)
        if (engine::GameObject* go = object.Get()) go->SetActive(true);
}

void Panel::OnDisable() {
    // The callback is passed on as a copy, which is why it stays set for later hides. If the
    // manager is missing or inactive, it is not run for this hide.
    if (!disableCallback) return;
    // The panel cannot run routines while it is inactive: the manager runs
    // the callback for it.
    if (PanelManager* panels = manager(); panels && panels->isActiveAndEnabled())
        panels->CallOnNextFrame(disableCallback);
}

void Panel::RemapReferences(const engine::CloneMap& map) {
    for (auto& object : enableObjectsOnEnable) map.Remap(object);
    map.Remap(anim);
    map.Remap(canvasGroup);
    onTransitionOn.Remap(map);
    onTransitionOff.Remap(map);
}

}  // namespace ui

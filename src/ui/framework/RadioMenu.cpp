/*
 * Switches one page on and off, with awaitingDisable linking a deselection to the later
 * DisableRadioMenu call that hides the page. Initialize must come first, since it finds the
 * animator that both directions play.
 */
#include "ui/framework/RadioMenu.h"

#include "engine/core/GameObject.h"

namespace ui {

void RadioMenu::ResolveActions() {
    // Pages are initialised by their controller, possibly before they wake.
    if (m_resolved) return;
    m_resolved = true;
    OnSelect.Resolve(gameObject());
    OnDeselect.Resolve(gameObject());
}

void RadioMenu::Awake() {
    ResolveActions();
    RegisterInvokable("DisableRadioMenu", [this] { DisableRadioMenu(); });
}

void RadioMenu::Initialize(bool select) {
    if (initialized) return;
    ResolveActions();
    anim = gameObject().GetComponent<engine::Animator>();
    initialized = true;
    selected = false;
    if (select)
        SelectRadioMenu();
    else
        DeselectRadioMenu();
}

void RadioMenu::SelectRadioMenu() {
    if (selected) return;
    OnSelect.Invoke();
    selected = true;
    // Cancels a pending hide: if DisableRadioMenu arrives after a reselection, it replays onAnim
    // instead of hiding the page.
    awaitingDisable = false;
    gameObject().SetActive(true);
    if (engine::Animator* b = radioButtonAnimator.Get()) b->SetBool("Selected", true);
    if (engine::Animator* a = anim.Get()) a->Play(onAnim, 0, 0);
}

// Unlike selecting, this has no guard, so OnDeselect runs on each call, including the one
// Initialize makes for a page that starts unselected.
void RadioMenu::DeselectRadioMenu() {
    OnDeselect.Invoke();
    selected = false;
    awaitingDisable = true;
    if (engine::Animator* b = radioButtonAnimator.Get()) b->SetBool("Selected", false);
    engine::Animator* a = anim.Get();
    // An already hidden page skips the animation and is switched off directly.
    if (a && gameObject().activeInHierarchy())
        a->Play(offAnim, 0, 0);
    else
        gameObject().SetActive(false);
}

void RadioMenu::DisableRadioMenu() {
    if (awaitingDisable) {
        gameObject().SetActive(false);
        awaitingDisable = false;
    } else if (engine::Animator* a = anim.Get()) {
        a->Play(onAnim, 0, 0);
    }
}

void RadioMenu::RemapReferences(const engine::CloneMap& map) {
    map.Remap(radioButtonAnimator);
    OnSelect.Remap(map);
    OnDeselect.Remap(map);
}

}  // namespace ui

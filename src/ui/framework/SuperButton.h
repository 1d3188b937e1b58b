#pragma once
// Every tappable button of the game: a press first plays a short feedback
// animation (a scale pop or a small move, with an optional highlight flash)
// and only then fires the button's action.
//
//   onAnimStart   runs at the press;
//   onAnimFinish  runs once the animation has finished (one frame after its
//                 last visible change).
// The underlying Button's onClick list is not raised by taps.
//
// One cooldown is shared by every button of the world (FrameworkState): while
// a button with lockOtherButtonsDuringAnim animates, and for
// lockCooldownAfterAnim seconds after any animation finishes, no button
// accepts a press. It is measured on the game clock, so it stands still while
// the time scale is 0.
//
// A button that is not interactable shows it by dimming disableCanvasGroup
// (CanvasGroupAlpha) or by swapping two sets of objects (HierarchySwap), and
// ignores presses, the back key's included. Hiding the button mid-animation
// puts it back at rest and drops its action.
#include <span>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace ui {

class SuperButton : public engine::ComponentT<SuperButton, engine::ui::Button> {
    HOPRUN_COMPONENT("SuperButton")
    enum class AnimationTypes : int { None = 0, Scale = 1, MoveUpDown = 2, MoveLeftRight = 3 };
    enum class DisableTypes : int { None = 0, CanvasGroupAlpha = 1, HierarchySwap = 2 };
    // Normal: scaled frame time; the others advance on the unscaled time.
    enum class UpdateMethod : int { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

    static constexpr engine::Vec2 vec2Up{0, 1};
    static constexpr engine::Vec2 vec2Right{1, 0};
    // Added to the animation's length in the cooldown of a locking press.
    static constexpr float kLockMargin = 0.02f;

    SuperButton();
    // Settings only: a copy is idle and has recorded no resting pose.
    SuperButton(const SuperButton& other);

    // --- template data ---------------------------------------------------
    UpdateMethod updateMethod = UpdateMethod::Normal;
    engine::Handle<engine::ui::RectTransform> transformToAnimate;
    AnimationTypes animationType = AnimationTypes::Scale;
    engine::AnimationCurve animCurveScale;
    engine::AnimationCurve animCurveMove;
    float animDuration = 0.2f;
    float moveDistance = 10;
    engine::Handle<engine::ui::CanvasGroup> highlightCanvasGroup;
    engine::AnimationCurve animCurveHighlight;
    DisableTypes disableType = DisableTypes::CanvasGroupAlpha;
    engine::Handle<engine::ui::CanvasGroup> disableCanvasGroup;
    float disableCanvasGroupAlpha = 0.5f;
    std::vector<engine::Handle<engine::GameObject>> enableWhenInteractable;
    std::vector<engine::Handle<engine::GameObject>> enableWhenNotInteractable;
    engine::ui::ActionList onAnimStart;
    engine::ui::ActionList onAnimFinish;
    bool lockOtherButtonsDuringAnim = true;
    float lockCooldownAfterAnim = 0.3f;

    // --- run time ----------------------------------------------------------
    float animSpeed = 0;
    engine::Vec3 origScale;
    engine::Vec2 origAnchoredPos;

    // The press; the pointer's click and the back key come here.
    void OnClick();
    void OnAnimComplete();
    bool isAnimating() const { return m_animating; }
    void RefreshInteractable(bool interactable);

    // The world's shared cooldown end (game-clock seconds).
    double cooldownEndTime() const;

    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnInteractableChanged(bool interactable) override { RefreshInteractable(interactable); }

private:
    engine::Routine StartAnimScale();
    engine::Routine StartAnimMove();
    float FrameTime() const;
    void SetCooldownEnd(double at);
    static bool Recorded(engine::Vec3 v);
    static bool Recorded(engine::Vec2 v);

    bool m_animating = false;
};

inline std::span<const engine::EnumMember<SuperButton::AnimationTypes>> EnumMembers(SuperButton::AnimationTypes) {
    using A = SuperButton::AnimationTypes;
    static constexpr engine::EnumMember<A> kMembers[] = {
        {A::None, "None"}, {A::Scale, "Scale"}, {A::MoveUpDown, "MoveUpDown"}, {A::MoveLeftRight, "MoveLeftRight"}};
    return kMembers;
}
inline std::span<const engine::EnumMember<SuperButton::DisableTypes>> EnumMembers(SuperButton::DisableTypes) {
    using D = SuperButton::DisableTypes;
    static constexpr engine::EnumMember<D> kMembers[] = {
        {D::None, "None"}, {D::CanvasGroupAlpha, "CanvasGroupAlpha"}, {D::HierarchySwap, "HierarchySwap"}};
    return kMembers;
}
inline std::span<const engine::EnumMember<SuperButton::UpdateMethod>> EnumMembers(SuperButton::UpdateMethod) {
    using U = SuperButton::UpdateMethod;
    static constexpr engine::EnumMember<U> kMembers[] = {
        {U::Normal, "Normal"}, {U::AnimatePhysics, "AnimatePhysics"}, {U::UnscaledTime, "UnscaledTime"}};
    return kMembers;
}

}  // namespace ui

/*
 * Plays a short scale or move animation when clicked and runs the button's action, onAnimFinish,
 * once it ends. OnClick checks the shared cooldown, fires onAnimStart and starts a routine; the
 * routine steps its curves frame by frame and hands over to OnAnimComplete. The cooldown lives in
 * the world's FrameworkState, so one button's lock holds back the other SuperButtons too.
 * Disabling the button in mid-animation puts back the recorded pose.
 */
#include "ui/framework/SuperButton.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/framework/FrameworkState.h"

namespace ui {
namespace {

// Marks a pose not yet recorded; Recorded tests x alone, since both axes and all three are set
// together.
constexpr float kUnrecorded = std::numeric_limits<float>::max();

}  // namespace

// By default the scale rises to 1.2 at a tenth of the animation and returns to 1, the move goes
// out to its full distance and back over the same times, and the highlight falls from 1 to 0 by
// halfway.
SuperButton::SuperButton()
    : animCurveScale({{0, 1, 1, 1}, {0.1f, 1.2f, 0, 0}, {1, 1, -0.5f, -0.5f}}),
      animCurveMove({{0, 0, 1, 1}, {0.1f, 1, 0, 0}, {1, 0, -0.5f, -0.5f}}),
      animCurveHighlight({{0, 1, 0, 0}, {0.5f, 0, -0.5f, 0}, {1, 0, 0, 0}}),
      origScale{kUnrecorded, kUnrecorded, kUnrecorded},
      origAnchoredPos{kUnrecorded, kUnrecorded} {}

// A copy takes the settings but not the running state: its poses start unrecorded, so it can't be
// put back to a pose that belonged to the source.
SuperButton::SuperButton(const SuperButton& other)
    : ComponentT(other),
      updateMethod(other.updateMethod),
      transformToAnimate(other.transformToAnimate),
      animationType(other.animationType),
      animCurveScale(other.animCurveScale),
      animCurveMove(other.animCurveMove),
      animDuration(other.animDuration),
      moveDistance(other.moveDistance),
      highlightCanvasGroup(other.highlightCanvasGroup),
      animCurveHighlight(other.animCurveHighlight),
      disableType(other.disableType),
      disableCanvasGroup(other.disableCanvasGroup),
      disableCanvasGroupAlpha(other.disableCanvasGroupAlpha),
      enableWhenInteractable(other.enableWhenInteractable),
      enableWhenNotInteractable(other.enableWhenNotInteractable),
      onAnimStart(other.onAnimStart),
      onAnimFinish(other.onAnimFinish),
      lockOtherButtonsDuringAnim(other.lockOtherButtonsDuringAnim),
      lockCooldownAfterAnim(other.lockCooldownAfterAnim),
      origScale{kUnrecorded, kUnrecorded, kUnrecorded},
      origAnchoredPos{kUnrecorded, kUnrecorded} {}

bool SuperButton::Recorded(engine::Vec3 v) { return v.x != kUnrecorded; }
bool SuperButton::Recorded(engine::Vec2 v) { return v.x != kUnrecorded; }

// Without interface state the end time reads as 0 and SetCooldownEnd does nothing, so clicks are
// not held back.
double SuperButton::cooldownEndTime() const {
    const FrameworkState* state = FrameworkState::Of(world());
    return state ? state->cooldownEndTime : 0;
}

void SuperButton::SetCooldownEnd(double at) {
    if (FrameworkState* state = FrameworkState::Of(world())) state->cooldownEndTime = at;
}

float SuperButton::FrameTime() const {
    const engine::Time& t = world().time();
    return updateMethod == UpdateMethod::Normal ? t.deltaTime() : t.unscaledDeltaTime();
}

void SuperButton::OnPointerClick(engine::ui::PointerEventData& /*e*/) { OnClick(); }

void SuperButton::OnClick() {
    if (!IsInteractable()) return;
    const double now = world().time().timeAsDouble();
    if (now < cooldownEndTime()) return;
    onAnimStart.Invoke();
    // Progress runs from 0 to 1, so a duration of 0.5 gives speed 2. A duration of 0 gives
    // infinite speed, which passes 1 on the first step that has a nonzero frame time.
    animSpeed = animDuration > 0 ? 1 / animDuration : std::numeric_limits<float>::infinity();
    // A provisional lock: a click at time 10 with a 0.5 second animation locks until 10.5 plus the
    // margin. OnAnimComplete then overwrites it with the real end.
    if (lockOtherButtonsDuringAnim) SetCooldownEnd(now + animDuration + kLockMargin);
    if (!gameObject().activeInHierarchy()) return;
    switch (animationType) {
        case AnimationTypes::MoveUpDown:
        case AnimationTypes::MoveLeftRight:
            // Stopping the earlier routine first keeps two of them from writing the same
            // transform.
            StopAllRoutines();
            StartRoutine(StartAnimMove());
            break;
        case AnimationTypes::Scale:
            StopAllRoutines();
            StartRoutine(StartAnimScale());
            break;
        case AnimationTypes::None:
            OnAnimComplete();
            break;
    }
}

// The flag and the cooldown are settled before the action runs. An action that disables this
// button therefore makes OnDisable return early, and a cooldown set by the action is not
// overwritten.
void SuperButton::OnAnimComplete() {
    m_animating = false;
    SetCooldownEnd(world().time().timeAsDouble() + lockCooldownAfterAnim);
    onAnimFinish.Invoke();
}

engine::Routine SuperButton::StartAnimScale() {
    engine::ui::RectTransform* target = transformToAnimate.Get();
    if (!target) target = engine::ui::RectTransform::Of(gameObject());
    if (!target) co_return;
    // Held as a handle because the target may be destroyed between frames; the loop then skips the
    // write but still runs to its end.
    engine::Handle<engine::ui::RectTransform> animated = target;
    m_animating = true;
    // Each step multiplies this base and not the current scale, so factors don't compound: a base
    // of 2 and a curve value of 1.2 give 2.4.
    origScale = target->localScale();
    float progress = 0;
    for (;;) {
        progress += animSpeed * FrameTime();
        const float s = animCurveScale.Evaluate(progress);
        if (engine::ui::RectTransform* rt = animated.Get())
            rt->SetLocalScale({origScale.x * s, origScale.y * s, origScale.z * s});
        if (engine::ui::CanvasGroup* hl = highlightCanvasGroup.Get()) hl->SetAlpha(animCurveHighlight.Evaluate(progress));
        co_await engine::NextFrame{};
        // Tested after the wait, so the last pose stays up for a frame before the action. At speed
        // 2 and 0.25 seconds a frame, progress goes 0.5, then 1, and completion comes on the
        // following frame.
        if (progress >= 1) break;
    }
    OnAnimComplete();
}

engine::Routine SuperButton::StartAnimMove() {
    engine::ui::RectTransform* target = transformToAnimate.Get();
    if (!target) target = engine::ui::RectTransform::Of(gameObject());
    if (!target) co_return;
    engine::Handle<engine::ui::RectTransform> animated = target;
    m_animating = true;
    origAnchoredPos = target->anchoredPosition();
    const engine::Vec2 direction =
        (animationType == AnimationTypes::MoveUpDown ? vec2Up : vec2Right) * moveDistance;
    float progress = 0;
    for (;;) {
        progress += animSpeed * FrameTime();
        // The offset is added to the starting position, so a curve value of 0 puts the target back
        // exactly where it began.
        if (engine::ui::RectTransform* rt = animated.Get())
            rt->SetAnchoredPosition(origAnchoredPos + direction * animCurveMove.Evaluate(progress));
        if (engine::ui::CanvasGroup* hl = highlightCanvasGroup.Get()) hl->SetAlpha(animCurveHighlight.Evaluate(progress));
        co_await engine::NextFrame{};
        if (progress >= 1) break;
    }
    OnAnimComplete();
}

void SuperButton::RefreshInteractable(bool interactable) {
    switch (disableType) {
        case DisableTypes::CanvasGroupAlpha:
            if (engine::ui::CanvasGroup* group = disableCanvasGroup.Get())
                group->SetAlpha(interactable ? 1 : disableCanvasGroupAlpha);
            break;
        case DisableTypes::HierarchySwap:
            for (const auto& o : enableWhenInteractable)
                if (engine::GameObject* go = o.Get()) go->SetActive(interactable);
            for (const auto& o : enableWhenNotInteractable)
                if (engine::GameObject* go = o.Get()) go->SetActive(!interactable);
            break;
        case DisableTypes::None:
            break;
    }
}

void SuperButton::Awake() {
    Button::Awake();
    onAnimStart.Resolve(gameObject());
    onAnimFinish.Resolve(gameObject());
}

// Brings the disabled look into line with the current state, as the button may have been switched
// while inactive.
void SuperButton::OnEnable() {
    Button::OnEnable();
    RefreshInteractable(interactable());
}

void SuperButton::OnDisable() {
    Button::OnDisable();
    if (!m_animating) return;
    // The world stops our routines as we go inactive; put the button back
    // at rest without its action.
    StopAllRoutines();
    m_animating = false;
    engine::ui::RectTransform* target = transformToAnimate.Get();
    if (!target) target = engine::ui::RectTransform::Of(gameObject());
    if (target && Recorded(origScale)) target->SetLocalScale(origScale);
    if (target && Recorded(origAnchoredPos)) target->SetAnchoredPosition(origAnchoredPos);
    // The highlight goes to its curve's value at the last key, where a finished animation would
    // leave it.
    if (engine::ui::CanvasGroup* hl = highlightCanvasGroup.Get()) {
        const auto& keys = animCurveHighlight.keys();
        if (!keys.empty()) hl->SetAlpha(animCurveHighlight.Evaluate(keys.back().time));
    }
}

// The copy constructor copies handles as they are; this passes them and both events through the
// map so a clone works on its own parts.
void SuperButton::RemapReferences(const engine::CloneMap& map) {
    Button::RemapReferences(map);
    map.Remap(transformToAnimate);
    map.Remap(highlightCanvasGroup);
    map.Remap(disableCanvasGroup);
    for (auto& o : enableWhenInteractable) map.Remap(o);
    for (auto& o : enableWhenNotInteractable) map.Remap(o);
    onAnimStart.Remap(map);
    onAnimFinish.Remap(map);
}

}  // namespace ui

/*
 * Keeps one cover per slot in the world's FrameworkState, where Of finds it. FadeOn, FadeOff and
 * Flash all go through Play, which colours and shows the layer and then starts the animator. The
 * end of a fade comes back by name through the methods registered in Awake, so control returns
 * from the clip and not from a timer here. Awake has to run first, since it registers those names
 * and claims the slot.
 */
#include "ui/framework/ScreenCover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace ui {
namespace {

// Length serves as the count of slots, so an id that passes can index screenCovers.
bool InRange(ScreenCoverIDs id) {
    return static_cast<int>(id) >= 0 && id < ScreenCoverIDs::Length;
}

}  // namespace

ScreenCover* ScreenCover::Of(const engine::World& world, ScreenCoverIDs slot) {
    const FrameworkState* state = FrameworkState::Of(world);
    return state && InRange(slot) ? state->screenCovers[static_cast<int>(slot)].Get() : nullptr;
}

// A cover that fails to get a slot still runs the rest of the setup, so it is hidden too; only
// m_registered tells it apart later.
void ScreenCover::Awake() {
    FrameworkState* state = FrameworkState::Of(world());
    if (!state) {
        engine::Log::Error("ScreenCover: the world has no interface state (AddFrameworkServices first)");
    } else if (!InRange(id)) {
        engine::Log::Errorf("ScreenCover '{}' has no valid id", gameObject().name());
    } else if (state->screenCovers[static_cast<int>(id)]) {
        engine::Log::Error("ScreenCover singleton already created!");
    } else {
        state->screenCovers[static_cast<int>(id)] = this;
        m_registered = true;
    }
    RegisterInvokable("CoverFadeOnComplete", [this] { CoverFadeOnComplete(); });
    RegisterInvokable("CoverFadeOffComplete", [this] { CoverFadeOffComplete(); });
    RegisterInvokable("hideComplete", [this] { hideComplete(); });
    // Covers hide the change between menus and play, and the pause screen
    // stops the game clock: a fade started there must still end (and run
    // its callback), so the cover always animates on real time.
    if (engine::Animator* anim = fadeAnim.Get()) anim->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    hideComplete();
    // Starting from the renderer's current block lets Play change "_Color" and keep the other
    // properties.
    if (engine::Renderer* r = colorRenderer.Get()) r->GetPropertyBlock(matPropertyBlock);
}

// A refused duplicate has m_registered false and leaves the slot to the cover that holds it.
void ScreenCover::OnDestroy() {
    if (!m_registered) return;
    if (FrameworkState* state = FrameworkState::Of(world()); state && state->screenCovers[static_cast<int>(id)] == this)
        state->screenCovers[static_cast<int>(id)] = nullptr;
}

void ScreenCover::RemapReferences(const engine::CloneMap& map) {
    map.Remap(fadeAnim);
    map.Remap(colorImage);
    map.Remap(colorRenderer);
}

void ScreenCover::Play(std::string_view state, float duration, std::optional<engine::Color> fadeColor) {
    const engine::Color colour = fadeColor.value_or(engine::Color{0, 0, 0, 1});
    if (engine::ui::Image* image = colorImage.Get()) {
        image->SetEnabled(true);
        image->SetColor(colour);
    }
    if (engine::Renderer* r = colorRenderer.Get()) {
        r->SetEnabled(true);
        matPropertyBlock.SetColor("_Color", colour);
        r->SetPropertyBlock(matPropertyBlock);
    }
    engine::Animator* anim = fadeAnim.Get();
    if (!anim) {
        engine::Log::Errorf("ScreenCover '{}' has no fade animator", gameObject().name());
        return;
    }
    // Speed is the inverse of the duration: 0.5 seconds gives speed 2, and 4 seconds gives 0.25.
    anim->Play(state, 0, 0);
    // A zero duration would stop the clip; it plays in one frame instead.
    anim->speed = duration > 0 ? 1 / duration : 1e6f;
}

void ScreenCover::FadeOn(float duration, std::optional<engine::Color> fadeColor,
                         std::function<void()> endOfFadeCallback) {
    // Replaces a callback still waiting from an earlier FadeOn, which then never runs; FadeOff and
    // Flash leave it in place.
    callbackWhenFaded = std::move(endOfFadeCallback);
    Play("FadeOn", duration, fadeColor);
}

void ScreenCover::FadeOff(float duration, std::optional<engine::Color> fadeColor) {
    Play("FadeOff", duration, fadeColor);
}

void ScreenCover::Flash(float duration, std::optional<engine::Color> fadeColor) { Play("Flash", duration, fadeColor); }

void ScreenCover::CoverFadeOnComplete() {
    // The member is emptied before the call because the callback may itself start a FadeOn;
    // clearing afterwards would wipe the callback that one had just stored.
    std::function<void()> callback = std::move(callbackWhenFaded);
    callbackWhenFaded = nullptr;
    if (callback) callback();
}

void ScreenCover::CoverFadeOffComplete() {
    if (engine::ui::Image* image = colorImage.Get()) image->SetEnabled(false);
}

void ScreenCover::hideComplete() {
    if (engine::ui::Image* image = colorImage.Get()) image->SetEnabled(false);
    if (engine::Renderer* r = colorRenderer.Get()) r->SetEnabled(false);
}

}  // namespace ui

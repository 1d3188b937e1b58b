/*
 * Holds a hit figure's pose and highlights its picture for a counted number of frames. Begin finds
 * or adds the component, arms the count and enables it; Update counts down and fades the
 * highlight. The last frame, a direct End and a disable all meet in Release.
 */
#include "game/level/HitStop.h"

#include <algorithm>

#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace game {

HitStop& HitStop::Begin(engine::GameObject& object, engine::Renderer* picture,
                        engine::SkeletonAnimation* figure) {
    HitStop* stop = object.GetComponent<HitStop>();
    if (stop == nullptr) stop = &object.AddComponent<HitStop>();
    // A new picture or figure: the old ones let go first.
    if (stop->m_picture.Get() != picture || stop->m_figure.Get() != figure) stop->Release();
    stop->m_picture.Reset(picture);
    stop->m_figure.Reset(figure);
    // At least one frame, so holding() is true after Begin even when holdFrames is 0 or less.
    stop->m_framesLeft = std::max(1, stop->holdFrames);
    if (figure != nullptr) figure->SetHeld(true);
    if (picture != nullptr) picture->SetHighlight(stop->flashColor, stop->flashAmount);
    stop->SetEnabled(true);
    return *stop;
}

void HitStop::Update() {
    if (m_framesLeft <= 0) {
        // Idle until the next hit: out of the per-frame work.
        SetEnabled(false);
        return;
    }
    if (world().time().deltaTime() <= 0) return;  // paused: the pose and flash hold
    if (--m_framesLeft == 0) {
        End();
        return;
    }
    // With 4 frames and an amount of 0.8, Begin shows 0.8, then this gives 0.6, 0.4 and 0.2.
    if (engine::Renderer* picture = m_picture.Get())
        picture->SetHighlight(flashColor, flashAmount * static_cast<float>(m_framesLeft) /
                                              static_cast<float>(std::max(1, holdFrames)));
}

// Leaves the component enabled; the next Update finds the count at zero and disables it.
void HitStop::End() {
    m_framesLeft = 0;
    Release();
}

void HitStop::OnDisable() {
    End();
}

void HitStop::RemapReferences(const engine::CloneMap& map) {
    map.Remap(m_picture);
    map.Remap(m_figure);
}

void HitStop::Release() {
    if (engine::SkeletonAnimation* figure = m_figure.Get()) figure->SetHeld(false);
    if (engine::Renderer* picture = m_picture.Get()) picture->SetHighlight(flashColor, 0);
}

}  // namespace game

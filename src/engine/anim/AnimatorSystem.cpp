/*
 * Animators are kept as plain pointers in registration order and advanced by index, so the list
 * may change while a pass is calling into them. Each one picks scaled or unscaled time through its
 * updateMode.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"

namespace engine {

AnimatorSystem::AnimatorSystem() : AnimatorSystem(Assets::DefaultRoot()) {}

void AnimatorSystem::OnAfterUpdate(World& world) {
    const float scaled = world.time().deltaTime();
    const float unscaled = world.time().unscaledDeltaTime();
    // Animators that start during the pass (events, active tracks) wait for
    // the next frame; ones that stop leave a hole that is closed afterwards.
    m_iterating = true;
    // Taken once, so animators appended mid-pass are not reached. Indexing also survives the
    // reallocation push_back may cause.
    const size_t n = m_animators.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = m_animators[i];
        if (!a) continue;
        a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaled : scaled);
    }
    m_iterating = false;
    if (m_holes) {
        std::erase(m_animators, nullptr);
        m_holes = false;
    }
}

void AnimatorSystem::OnObjectFreed(World& /*world*/, GameObject& object) {
    m_events.Forget(object);
}

void AnimatorSystem::Register(Animator& animator) {
    m_animators.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    auto it = std::find(m_animators.begin(), m_animators.end(), &animator);
    if (it == m_animators.end()) return;
    if (m_iterating) {
        *it = nullptr;
        // Erasing here would shift later entries down: removing entry 0 while i is 1 would move
        // entry 2 to index 1, and it would miss this frame.
        m_holes = true;
    } else {
        m_animators.erase(it);
    }
}

size_t AnimatorSystem::runningCount() const {
    return static_cast<size_t>(std::count_if(m_animators.begin(), m_animators.end(),
                                             [](const Animator* a) { return a != nullptr; }));
}

}  // namespace engine

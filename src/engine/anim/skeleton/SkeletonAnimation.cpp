/*
 * Drives a figure from its template fields: Awake loads the data, dresses the skeleton and starts
 * the first animation, then Update advances the state and poses the skeleton each frame. Skeleton
 * and animation state are created and dropped together with the data, so a check for the skeleton
 * covers all three. The object's renderer is told when the data changes, and its visibility
 * decides whether Update does anything unless alwaysAnimate is set.
 */
#include "engine/anim/skeleton/SkeletonAnimation.h"

#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// The data is shared while the skeleton is cloned. The held flag and the cached renderer are left
// out, so the copy starts unheld and looks up the renderer on its own object.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : ComponentT<SkeletonAnimation>(other),
      skeletonDataAsset(other.skeletonDataAsset),
      initialSkinName(other.initialSkinName),
      initialSkinNames(other.initialSkinNames),
      animationName(other.animationName),
      loop(other.loop),
      timeScale(other.timeScale),
      alwaysAnimate(other.alwaysAnimate),
      m_data(other.m_data) {
    if (other.m_skeleton) m_skeleton = std::make_unique<Skeleton>(*other.m_skeleton);
    if (m_data) m_state = std::make_unique<AnimationState>(m_data);
}

SkeletonRenderer* SkeletonAnimation::Renderer() const {
    // Cached: Update asks every frame. A renderer added or removed later is
    // found again once the cached one is gone.
    if (!m_renderer) m_renderer = gameObject().GetComponent<SkeletonRenderer>();
    return m_renderer.Get();
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    m_data = std::move(data);
    if (m_data) {
        m_skeleton = std::make_unique<Skeleton>(m_data);
        m_state = std::make_unique<AnimationState>(m_data);
    } else {
        m_skeleton.reset();
        m_state.reset();
    }
    if (SkeletonRenderer* renderer = Renderer()) renderer->OnSkeletonDataChanged(m_data.get());
}

void SkeletonAnimation::Awake() {
    if (!m_data && !skeletonDataAsset.empty()) {
        if (auto* library = world().GetService<SkeletonLibrary>()) {
            auto data = library->Get(skeletonDataAsset);
            if (!data) {
                Log::Errorf("{}: skeleton '{}' could not be loaded", gameObject().name(), skeletonDataAsset);
            }
            SetSkeletonData(std::move(data));
        } else {
            Log::Errorf("{}: no SkeletonLibrary in this world to load '{}'", gameObject().name(),
                        skeletonDataAsset);
        }
    } else if (SkeletonRenderer* renderer = Renderer()) {
        renderer->OnSkeletonDataChanged(m_data.get());
    }
    if (!m_skeleton) return;
    if (!initialSkinNames.empty()) {
        // Builds a new skin for this figure, so the skins in the shared data stay as they are.
        auto combined = std::make_shared<Skin>("Initial Skin");
        if (!initialSkinName.empty()) {
            if (auto skin = m_data->FindSkin(initialSkinName))
                combined->AddSkin(*skin);
            else
                Log::Warningf("Skeleton '{}' has no skin '{}'", m_data->name, initialSkinName);
        }
        for (const std::string& name : initialSkinNames) {
            if (auto skin = m_data->FindSkin(name))
                combined->AddSkin(*skin);
            else
                Log::Warningf("Skeleton '{}' has no skin '{}'", m_data->name, name);
        }
        m_skeleton->SetSkin(std::move(combined));
    } else if (!initialSkinName.empty()) {
        m_skeleton->SetSkin(initialSkinName);
    }
    // A copied skeleton may arrive with switched slots, so they are reset before the first
    // animation is applied.
    m_skeleton->SetSlotsToSetupPose();
    if (!animationName.empty()) m_state->SetAnimation(0, animationName, loop);
    ApplyNow();
}

void SkeletonAnimation::ApplyNow() {
    if (!m_skeleton) return;
    m_state->Apply(*m_skeleton);
    // Runs even when no track has a current entry, so bones moved by hand still get fresh
    // skeleton-space poses.
    m_skeleton->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
    // Checked before alwaysAnimate, so holding wins over it.
    if (!m_skeleton || m_held) return;
    if (!alwaysAnimate) {
        const SkeletonRenderer* renderer = Renderer();
        // Skipped time is not saved up: the animation resumes where it stopped. Without a renderer
        // it does not advance at all.
        if (!renderer || !renderer->isVisible()) return;
    }
    m_state->Update(world().time().deltaTime() * timeScale);
    ApplyNow();
}

}  // namespace engine

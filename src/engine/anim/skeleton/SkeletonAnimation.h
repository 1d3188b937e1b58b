#pragma once
// A skeletal figure's animation: skeleton data, a posable Skeleton and an
// AnimationState. A SkeletonRenderer on the same object draws it.
//
// Animation advances in Update by the scaled frame time × timeScale, and only
// while that renderer is visible unless alwaysAnimate is set (off-screen
// enemies stand still). Switching this component off stops the animation but
// not the drawing, so a figure can wait for its renderer's OnBecameVisible
// to switch it on again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton/AnimationState.h"
#include "engine/anim/skeleton/Skeleton.h"
#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class SkeletonRenderer;

class SkeletonAnimation : public ComponentT<SkeletonAnimation> {
public:
    SkeletonAnimation() = default;
    // A copy has its own skeleton (same skin and pose) and a fresh animation
    // state that starts `animationName` again when it wakes.
    SkeletonAnimation(const SkeletonAnimation& other);

    std::string_view TypeName() const override { return "SkeletonAnimation"; }

    // Fields (template names).
    std::string skeletonDataAsset;  // resource path, e.g. "Skeletons/player"
    std::string initialSkinName;    // set at wake; "" leaves the default skin
    // Skins combined, in order, into the figure's skin at wake (after
    // initialSkinName): a later skin replaces an earlier one's attachment at
    // the same slot and attachment name. Names the data lacks are logged.
    std::vector<std::string> initialSkinNames;
    std::string animationName;  // played on track 0 at wake; "" plays nothing
    bool loop = true;           // whether animationName loops
    float timeScale = 1;
    bool alwaysAnimate = false;  // animate while off screen too

    // Replaces the data (and with it the skeleton and the animation state);
    // the object's SkeletonRenderer takes the data's materials. Null clears
    // the figure. Call it once the component is on its object.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* skeletonData() const { return m_data.get(); }
    const std::shared_ptr<const SkeletonData>& skeletonDataShared() const { return m_data; }
    // Null until data is set (at wake from skeletonDataAsset, or by SetSkeletonData).
    Skeleton* skeleton() { return m_skeleton.get(); }
    const Skeleton* skeleton() const { return m_skeleton.get(); }
    AnimationState* state() { return m_state.get(); }

    // A held figure keeps its pose: Update does not advance the animation
    // (ApplyNow and track changes still work). Not a template field.
    void SetHeld(bool held) { m_held = held; }
    bool held() const { return m_held; }

    // Poses the skeleton from the animation state now, outside Update (after
    // changing the skin or the tracks of a figure that is not animating).
    void ApplyNow();

    void Awake() override;
    void Update() override;

private:
    SkeletonRenderer* Renderer() const;

    std::shared_ptr<const SkeletonData> m_data;
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
    mutable Handle<SkeletonRenderer> m_renderer;
    bool m_held = false;
};

}  // namespace engine

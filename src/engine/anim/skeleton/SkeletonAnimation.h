#pragma once
// A skeletal figure in the scene: skeleton data, a posable Skeleton and an
// AnimationState, drawn as one renderer.
//
// Each slot, back to front, draws its current attachment as one sprite quad
// placed by the object's transform, the slot's bone and the attachment's own
// offset. The renderer's material slots are the data's material names taken
// from the World's shared MaterialLibrary, so a tint on "Cat_Body" reaches
// every figure drawing with it; a property block on one slot (the damage
// flash) reaches only this figure. Drawn colour = skeleton colour × slot
// colour × the material's _Color.
//
// Animation advances in Update by the scaled frame time × timeScale, and only
// while the renderer is visible unless alwaysAnimate is set (off-screen
// enemies stand still).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/skeleton/Affine2D.h"
#include "engine/anim/skeleton/AnimationState.h"
#include "engine/anim/skeleton/Skeleton.h"
#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLoader.h"

namespace engine {

class SkeletonAnimation : public ComponentT<SkeletonAnimation, Renderer> {
public:
    SkeletonAnimation() = default;
    // A copy has its own skeleton (same skin and pose) and a fresh animation
    // state that starts `animationName` again when it wakes.
    SkeletonAnimation(const SkeletonAnimation& other);

    std::string_view TypeName() const override { return "SkeletonAnimation"; }

    // Fields (template names).
    std::string skeletonDataAsset;  // resource path, e.g. "Skeletons/player"
    std::string initialSkinName;    // set at wake; "" leaves the default skin
    std::string animationName;      // played on track 0 at wake; "" plays nothing
    bool loop = true;               // whether animationName loops
    float timeScale = 1;
    bool alwaysAnimate = false;  // animate while off screen too

    // Replaces the data (and with it the skeleton and the animation state).
    // Null clears the figure. Materials are taken again when awake.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* skeletonData() const { return m_data.get(); }
    const std::shared_ptr<const SkeletonData>& skeletonDataShared() const { return m_data; }
    // Null until data is set (at wake from skeletonDataAsset, or by SetSkeletonData).
    Skeleton* skeleton() { return m_skeleton.get(); }
    const Skeleton* skeleton() const { return m_skeleton.get(); }
    AnimationState* state() { return m_state.get(); }

    // Poses the skeleton from the animation state now, outside Update (after
    // changing the skin or the tracks of a figure that is not animating).
    void ApplyNow();

    void Update() override;
    Rect bounds() const override;
    void CollectDraws(DrawList& out) const override;

protected:
    void OnRendererAwake() override;

private:
    void TakeMaterials();
    Affine2D ObjectMatrix() const;
    // Resolved art of an attachment's sprite; null when it has none.
    const ResolvedSprite* Resolve(const Attachment& attachment, SpriteLoader* loader) const;
    // Corners (BL, BR, TR, TL) of an attachment drawn through `m`; false when
    // its size is unknown.
    bool Quad(const Affine2D& m, const Attachment& attachment, const ResolvedSprite* art,
              std::array<Vec2, 4>& out) const;

    std::shared_ptr<const SkeletonData> m_data;
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
    struct ArtEntry {
        bool found = false;
        ResolvedSprite sprite;
    };
    mutable std::unordered_map<std::string, ArtEntry> m_art;  // by sprite path
};

}  // namespace engine

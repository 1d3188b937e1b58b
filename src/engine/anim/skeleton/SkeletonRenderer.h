#pragma once
// Draws the SkeletonAnimation on its object.
//
// Each slot, back to front, draws its current attachment as one sprite quad
// placed by the object's transform, the slot's bone and the attachment's own
// offset. The renderer's material slots are the skeleton data's material
// names taken from the World's shared MaterialLibrary, so a tint on
// "Cat_Body" reaches every figure drawing with it; a property block on one
// slot (the damage flash) reaches only this figure. Drawn colour = skeleton
// colour × slot colour × the material's _Color.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/skeleton/Affine2D.h"
#include "engine/anim/skeleton/Attachment.h"
#include "engine/anim/skeleton/Skeleton.h"
#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLoader.h"

namespace engine {

class Skeleton;
class SkeletonAnimation;

class SkeletonRenderer : public ComponentT<SkeletonRenderer, Renderer>, private SkeletonPoseListener {
public:
    SkeletonRenderer() = default;
    // A copy finds the animation of its own object when it wakes.
    SkeletonRenderer(const SkeletonRenderer& other) : ComponentT<SkeletonRenderer, Renderer>(other) {}
    ~SkeletonRenderer() override;

    std::string_view TypeName() const override { return "SkeletonRenderer"; }

    // Called by the SkeletonAnimation when its data is set: takes the data's
    // materials from the shared library.
    void OnSkeletonDataChanged(const SkeletonData* data);

    Rect bounds() const override;
    void CollectDraws(DrawList& out) const override;

protected:
    void OnRendererAwake() override;
    // The skeleton's pose changes are announced by the skeleton.
    bool AnnouncesBoundsChanges() const override { return true; }

private:
    void OnSkeletonPoseChanged() override { BoundsChanged(); }
    void OnSkeletonDestroyed() override;
    // Listens to the skeleton the object's animation has now.
    void WatchSkeleton();
    const Skeleton* FindSkeleton() const;
    Affine2D ObjectMatrix() const;
    // Resolved art of an attachment's sprite; null when it has none.
    const ResolvedSprite* Resolve(const Attachment& attachment, SpriteLoader* loader) const;
    // Corners (BL, BR, TR, TL) of an attachment drawn through `m`; false when
    // its size is unknown.
    bool Quad(const Affine2D& m, const Attachment& attachment, const ResolvedSprite* art,
              std::array<Vec2, 4>& out) const;

    // Art pixels per world unit to rasterise a part drawn with these corners at.
    static float DrawnPixelsPerUnit(const Attachment& a, const ResolvedSprite& art,
                                    const std::array<Vec2, 4>& corners);

    mutable Handle<SkeletonAnimation> m_animation;
    struct ArtEntry {
        bool found = false;
        ResolvedSprite sprite;
    };
    mutable std::unordered_map<std::string, ArtEntry> m_art;  // by sprite path
    const Skeleton* m_watchedSkeleton = nullptr;  // listening to its pose
};

}  // namespace engine

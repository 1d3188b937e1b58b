#pragma once
// Draws one sprite at its object's transform: tinted by `color` (times the
// material's _Color), mirrored by flipX/flipY about the pivot, flashed by
// _FillPhase/_FillColor, and scrolled by the _MainTex offset and scale of its
// material (the picture repeats past its edges, which is how background
// layers scroll with the camera).
#include <string_view>

#include "engine/render/BoundsInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLoader.h"

namespace engine {

class SpriteRenderer : public ComponentT<SpriteRenderer, Renderer> {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other);

    std::string_view TypeName() const override { return "SpriteRenderer"; }

    // Fields (template names). The sprite and the flips shape the bounds:
    // assigning them tells the visibility pass.
    SpriteInput sprite{*this};
    Color color = Color::White();
    BoundsInput<bool> flipX{*this, false};
    BoundsInput<bool> flipY{*this, false};

    // World size of the sprite before the transform's scale (0, 0 when the
    // sprite has no art).
    Vec2 spriteSize() const;

    Rect bounds() const override;
    void CollectDraws(DrawList& out) const override;

    // Animation tracks: "color" (whole colour) and "alpha" / "color.a",
    // "color.r", "color.g", "color.b" (one channel).
    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool SetAnimatedColor(std::string_view property, const Color& value) override;

protected:
    bool AnnouncesBoundsChanges() const override { return true; }

private:
    // The resolved sprite, re-resolved whenever `sprite` changes.
    const ResolvedSprite* Resolve() const;
    void Corners(const ResolvedSprite& r, std::array<Vec2, 4>& out) const;

    bool ResolvedIsCurrent() const {
        return m_hasResolved && m_resolvedRevision == sprite.path.revision() &&
               m_resolvedFor.SameShape(sprite.get());
    }

    // The sprite as last resolved; its path is matched by revision only.
    mutable Sprite m_resolvedFor;
    mutable std::uint64_t m_resolvedRevision = 0;
    mutable ResolvedSprite m_resolved;
    mutable bool m_hasResolved = false;
    mutable bool m_resolveFailed = false;
};

}  // namespace engine

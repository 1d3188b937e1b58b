#pragma once
// A rectangle of `size` world units covered with a repeating picture: the
// picture keeps its own world size (pixels / pixelsPerUnit) and repeats across
// the rectangle, then the material's _MainTex scale and offset move it. Used
// for long tiled strips (floors, the slime, backgrounds wider than their art).
#include <string_view>

#include "engine/render/BoundsInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLoader.h"

namespace engine {

class QuadRenderer : public ComponentT<QuadRenderer, Renderer> {
public:
    QuadRenderer() = default;
    QuadRenderer(const QuadRenderer& other);

    std::string_view TypeName() const override { return "QuadRenderer"; }

    // Fields (template names). Size and pivot shape the bounds: assigning
    // them tells the visibility pass.
    Sprite sprite;                                // the repeated picture (its region and pixels per unit)
    BoundsInput<Vec2> size{*this, {1, 1}};        // world units, before the transform's scale
    BoundsInput<Vec2> pivot{*this, {0.5f, 0.5f}};  // fraction of the rectangle at the transform's position
    Color color = Color::White();

    Rect bounds() const override;
    void CollectDraws(DrawList& out) const override;

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool SetAnimatedColor(std::string_view property, const Color& value) override;

protected:
    bool AnnouncesBoundsChanges() const override { return true; }

private:
    void Corners(std::array<Vec2, 4>& out) const;
    mutable Sprite m_resolvedFor;  // its path is matched by revision only
    mutable std::uint64_t m_resolvedRevision = 0;
    mutable ResolvedSprite m_resolved;
    mutable bool m_hasResolved = false;
    mutable bool m_resolveFailed = false;
};

}  // namespace engine

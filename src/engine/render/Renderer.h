#pragma once
// Base of everything drawn in the world (sprites, tiled quads, skeletal
// figures, particles).
//
// A renderer joins its World's RenderService when it wakes and leaves it when
// destroyed. Once per frame, after LateUpdate, the service works out whether
// its world bounds meet the view of any enabled camera that draws its layer;
// when that changes, every component on the renderer's object gets
// OnBecameVisible or OnBecameInvisible, once. A renderer that is switched off
// or whose object is deactivated counts as not visible (so visible and
// invisible always come in pairs). The same happens in headless runs, where
// nothing is drawn.
//
// Materials: a renderer draws with its shared materials (one per material
// slot; none means built-in defaults). material() gives the renderer its own
// copy of slot 0 to change alone. A property block overrides single values,
// for all slots or for one slot (a slot's own block wins).
//
// Subclasses implement bounds() and CollectDraws(); they must not override
// Awake/OnDestroy (use OnRendererAwake/OnRendererDestroy).
//
// Bounds are announced, not polled: the renderer watches its Transform, and a
// subclass whose bounds() read anything else calls BoundsChanged() whenever
// that changes (BoundsInput fields do it on assignment) and says so with
// AnnouncesBoundsChanges(). Only then are its bounds kept between frames and
// looked at only when told; otherwise they are worked out every frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/BoundsInput.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/VisibilityIndex.h"

namespace engine {

class DrawList;
class RenderService;

// A slot's drawing values after materials and property blocks are combined.
struct SurfaceValues {
    Color color = Color::White();  // _Color
    Color fillColor = Color::White();
    float fillPhase = 0;
    TextureTransform mainTex;  // _MainTex
};

class Renderer : public Component, private TransformListener {
public:
    Renderer() = default;
    // A copy draws like the original but is a new renderer: not registered,
    // not visible, and sharing (not owning) the original's material instances.
    Renderer(const Renderer& other);
    ~Renderer() override;

    // Fields (template names).
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Index of sortingLayerName in SortingLayers (unknown names log once and
    // draw in "Default").
    int sortingLayerIndex() const;

    // --- visibility -------------------------------------------------------
    bool isVisible() const { return m_isVisible; }
    // World-space bounding rectangle of what the renderer draws now.
    virtual Rect bounds() const = 0;
    // bounds(), kept from the last call until a change is announced (always
    // worked out again for renderers that do not announce, and before the
    // renderer has joined a RenderService).
    const Rect& worldBounds() const;

    // --- drawing ----------------------------------------------------------
    // Adds this frame's quads for the camera of `out` (called only while the
    // renderer is enabled, its object active, and its bounds in that view).
    virtual void CollectDraws(DrawList& out) const = 0;

    // --- materials --------------------------------------------------------
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    Material* sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials[0].get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own instance of slot 0, made on first use from the
    // shared material (or from defaults) and named "<name> (Instance)".
    Material& material();
    int materialCount() const { return static_cast<int>(m_materials.size()); }

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    // Copies the block in use (all slots, or a slot's own) into `out`;
    // clears `out` when there is none.
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const;

    // A fill over whatever the materials and blocks give, on every slot:
    // `amount` (0..1) of the way towards `color` (a hit flash). It composes
    // with their own fill; 0 removes it. Copies start without one.
    void SetHighlight(const Color& color, float amount);
    float highlightAmount() const { return m_highlightAmount; }

    // The values slot `materialIndex` draws with.
    SurfaceValues ResolveSurface(int materialIndex = 0) const;

    // The service this renderer is registered with (nullptr when the world
    // has none, or before Awake).
    RenderService* renderService() const { return m_service; }

protected:
    virtual void OnRendererAwake() {}
    virtual void OnRendererDestroy() {}
    // Something bounds() reads besides the Transform changed: the bounds are
    // worked out again and the visibility looked at in the next pass.
    void BoundsChanged();
    // True when every change of what bounds() reads besides the Transform
    // is announced with BoundsChanged(). Asked once, when the renderer joins
    // its service.
    virtual bool AnnouncesBoundsChanges() const { return false; }

private:
    friend class RenderService;
    friend class VisibilityIndex;
    friend void boundsdetail::Announce(Renderer& owner);
    void Awake() final;
    void OnDestroy() final;
    void OnPresenceChanged() final;
    void OnTransformChanged(const Transform& transform) override;
    void OnTransformDestroyed(const Transform& transform) override;
    void Unregister();

    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_ownsInstance0 = false;
    std::optional<MaterialPropertyBlock> m_block;
    std::vector<std::pair<int, MaterialPropertyBlock>> m_slotBlocks;
    Color m_highlightColor = Color::White();
    float m_highlightAmount = 0;

    mutable std::string m_resolvedLayerName;
    mutable int m_resolvedLayerIndex = -2;  // -2: not resolved yet

    RenderService* m_service = nullptr;
    size_t m_registryIndex = 0;
    bool m_isVisible = false;

    mutable Rect m_cachedBounds{};
    mutable bool m_boundsDirty = true;

    // Visibility bookkeeping, kept by the service's VisibilityIndex.
    const Transform* m_watched = nullptr;  // listening to it while registered
    bool m_announces = false;              // AnnouncesBoundsChanges() at registration
    bool m_queued = false;                 // on the index's list for the next pass
    enum class Placement : std::uint8_t { None, Grid, Big };
    Placement m_placement = Placement::None;
    VisibilityIndex::CellRange m_cells;  // while on the grid
    Rect m_placedBounds{};               // the bounds it was placed with
    std::size_t m_allIndex = 0, m_bigIndex = 0, m_queueIndex = 0;
    std::uint32_t m_lookedAtPass = 0;
};

}  // namespace engine

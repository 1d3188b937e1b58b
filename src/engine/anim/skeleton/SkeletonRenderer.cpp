#include "engine/anim/skeleton/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/Sprite.h"

namespace engine {

SkeletonRenderer::~SkeletonRenderer() {
    if (m_watchedSkeleton) m_watchedSkeleton->RemovePoseListener(*this);
}

void SkeletonRenderer::OnRendererAwake() {
    if (const auto* animation = gameObject().GetComponent<SkeletonAnimation>()) {
        OnSkeletonDataChanged(animation->skeletonData());
    }
}

void SkeletonRenderer::WatchSkeleton() {
    const Skeleton* skeleton = FindSkeleton();
    if (skeleton != m_watchedSkeleton) {
        if (m_watchedSkeleton) m_watchedSkeleton->RemovePoseListener(*this);
        m_watchedSkeleton = skeleton;
        if (skeleton) skeleton->AddPoseListener(*this);
    }
    BoundsChanged();
}

void SkeletonRenderer::OnSkeletonDestroyed() {
    m_watchedSkeleton = nullptr;
    BoundsChanged();
}

void SkeletonRenderer::OnSkeletonDataChanged(const SkeletonData* data) {
    m_art.clear();
    WatchSkeleton();  // a new skeleton, maybe at the old one's address
    RenderService* service = renderService();
    if (!service || !data) return;
    std::vector<std::shared_ptr<Material>> materials;
    materials.reserve(data->materials.size());
    for (const auto& name : data->materials) materials.push_back(service->materials().Get(name));
    SetSharedMaterials(std::move(materials));
}

const Skeleton* SkeletonRenderer::FindSkeleton() const {
    if (!m_animation) m_animation = gameObject().GetComponent<SkeletonAnimation>();
    const SkeletonAnimation* animation = m_animation.Get();
    return animation ? animation->skeleton() : nullptr;
}

Affine2D SkeletonRenderer::ObjectMatrix() const {
    const Transform& t = transform();
    const Vec3 o = t.TransformPoint({0, 0, 0});
    const Vec3 x = t.TransformPoint({1, 0, 0});
    const Vec3 y = t.TransformPoint({0, 1, 0});
    return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

const ResolvedSprite* SkeletonRenderer::Resolve(const Attachment& attachment, SpriteLoader* loader) const {
    auto it = m_art.find(attachment.sprite);
    if (it != m_art.end()) return it->second.found ? &it->second.sprite : nullptr;
    if (!loader) return nullptr;  // not cached and nothing to resolve with yet
    ArtEntry entry;
    Sprite sprite;
    sprite.path = attachment.sprite;
    entry.found = loader->Resolve(sprite, entry.sprite);
    auto [inserted, _] = m_art.emplace(attachment.sprite, entry);
    return inserted->second.found ? &inserted->second.sprite : nullptr;
}

bool SkeletonRenderer::Quad(const Affine2D& m, const Attachment& a, const ResolvedSprite* art,
                            std::array<Vec2, 4>& out) const {
    Vec2 size{a.width, a.height};
    Vec2 pivot{0.5f, 0.5f};
    if (art) {
        pivot = art->pivot;
        if (size.x <= 0) size.x = art->size.x;
        if (size.y <= 0) size.y = art->size.y;
    }
    if (size.x <= 0 || size.y <= 0) return false;
    const Affine2D local = m * Affine2D::FromPose(a.x, a.y, a.rotation, a.scaleX, a.scaleY);
    const float left = -pivot.x * size.x, right = (1 - pivot.x) * size.x;
    const float bottom = -pivot.y * size.y, top = (1 - pivot.y) * size.y;
    out[0] = local.Apply({left, bottom});
    out[1] = local.Apply({right, bottom});
    out[2] = local.Apply({right, top});
    out[3] = local.Apply({left, top});
    return true;
}

float SkeletonRenderer::DrawnPixelsPerUnit(const Attachment& a, const ResolvedSprite& art,
                                           const std::array<Vec2, 4>& corners) {
    // At its authored size a part draws at its art's pixels per unit of its
    // authored width.
    const float baseWide = a.width > 0 ? a.width : art.size.x;
    const float baseHigh = a.height > 0 ? a.height : art.size.y;
    const float authored = art.pixelsPerUnit * (baseWide > 0 ? art.size.x / baseWide : 1.0f);
    // How much larger it is drawn now: its own scale, the bones' and the
    // object's, mirroring aside.
    const Vec2 across{corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    const Vec2 up{corners[3].x - corners[0].x, corners[3].y - corners[0].y};
    float grown = 0;
    if (baseWide > 0)
        grown = std::max(grown, std::sqrt(across.x * across.x + across.y * across.y) / baseWide);
    if (baseHigh > 0) grown = std::max(grown, std::sqrt(up.x * up.x + up.y * up.y) / baseHigh);
    // In half steps, and never below the authored size: a squash and
    // stretch of a few percent must not rasterise the art again each frame,
    // and drawing a little smaller than the raster costs no sharpness.
    const float step = grown < 1.25f ? 1.0f : std::round(grown * 2) / 2;
    return authored / step;
}

Rect SkeletonRenderer::bounds() const {
    const Vec3 p = transform().position();
    const Skeleton* skeleton = FindSkeleton();
    if (!skeleton) return {p.x, p.y, 0, 0};
    SpriteLoader* loader = renderService() ? &renderService()->sprites() : nullptr;
    const Affine2D object = ObjectMatrix();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::array<Vec2, 4> corners;
    const auto& slots = skeleton->slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Attachment* a = skeleton->GetSlotAttachment(static_cast<int>(i));
        if (!a) continue;
        const Affine2D bone = object * skeleton->bones()[static_cast<size_t>(slots[i].boneIndex())].world;
        if (!Quad(bone, *a, Resolve(*a, loader), corners)) continue;
        for (const Vec2& c : corners) {
            minX = std::min(minX, c.x);
            minY = std::min(minY, c.y);
            maxX = std::max(maxX, c.x);
            maxY = std::max(maxY, c.y);
        }
    }
    if (minX > maxX) return {p.x, p.y, 0, 0};
    return {minX, minY, maxX - minX, maxY - minY};
}

void SkeletonRenderer::CollectDraws(DrawList& out) const {
    const Skeleton* skeleton = FindSkeleton();
    if (!skeleton) return;
    const Affine2D object = ObjectMatrix();
    const auto& slots = skeleton->slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        const Attachment* a = skeleton->GetSlotAttachment(static_cast<int>(i));
        if (!a) continue;
        const ResolvedSprite* art = Resolve(*a, out.sprites());
        if (!art) continue;
        DrawItem item;
        const Affine2D bone = object * skeleton->bones()[static_cast<size_t>(slot.boneIndex())].world;
        if (!Quad(bone, *a, art, item.corners)) continue;
        item.texture = art->texture;
        item.u0 = art->u0;
        item.v0 = art->v0;
        item.u1 = art->u1;
        item.v1 = art->v1;
        // Rasterise at about the size the part is drawn at in the world, so
        // a figure drawn large (the giant) stays sharp instead of stretching
        // a small bitmap.
        item.pixelsPerUnit = DrawnPixelsPerUnit(*a, *art, item.corners);
        // An attachment without a material (index -1) draws with the
        // defaults, still honouring a block set for all slots.
        const SurfaceValues surface = ResolveSurface(a->materialIndex);
        item.color = skeleton->color * slot.color * surface.color;
        item.fillColor = surface.fillColor;
        item.fillPhase = surface.fillPhase;
        out.Add(*this, item);
    }
}

}  // namespace engine

#include "engine/anim/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <limits>

#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/Sprite.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : ComponentT<SkeletonAnimation, Renderer>(other),
      skeletonDataAsset(other.skeletonDataAsset),
      initialSkinName(other.initialSkinName),
      animationName(other.animationName),
      loop(other.loop),
      timeScale(other.timeScale),
      alwaysAnimate(other.alwaysAnimate),
      m_data(other.m_data) {
    if (other.m_skeleton) m_skeleton = std::make_unique<Skeleton>(*other.m_skeleton);
    if (m_data) m_state = std::make_unique<AnimationState>(m_data);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    m_data = std::move(data);
    m_art.clear();
    if (m_data) {
        m_skeleton = std::make_unique<Skeleton>(m_data);
        m_state = std::make_unique<AnimationState>(m_data);
    } else {
        m_skeleton.reset();
        m_state.reset();
    }
    if (renderService()) TakeMaterials();
}

void SkeletonAnimation::OnRendererAwake() {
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
    } else {
        TakeMaterials();
    }
    if (!m_skeleton) return;
    if (!initialSkinName.empty()) m_skeleton->SetSkin(initialSkinName);
    m_skeleton->SetSlotsToSetupPose();
    if (!animationName.empty()) m_state->SetAnimation(0, animationName, loop);
    ApplyNow();
}

void SkeletonAnimation::TakeMaterials() {
    RenderService* service = renderService();
    if (!service || !m_data) return;
    std::vector<std::shared_ptr<Material>> materials;
    materials.reserve(m_data->materials.size());
    for (const auto& name : m_data->materials) materials.push_back(service->materials().Get(name));
    SetSharedMaterials(std::move(materials));
}

void SkeletonAnimation::ApplyNow() {
    if (!m_skeleton) return;
    m_state->Apply(*m_skeleton);
    m_skeleton->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
    if (!m_skeleton) return;
    if (!alwaysAnimate && !isVisible()) return;
    m_state->Update(world().time().deltaTime() * timeScale);
    ApplyNow();
}

Affine2D SkeletonAnimation::ObjectMatrix() const {
    const Transform& t = transform();
    const Vec3 o = t.TransformPoint({0, 0, 0});
    const Vec3 x = t.TransformPoint({1, 0, 0});
    const Vec3 y = t.TransformPoint({0, 1, 0});
    return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

const ResolvedSprite* SkeletonAnimation::Resolve(const Attachment& attachment, SpriteLoader* loader) const {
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

bool SkeletonAnimation::Quad(const Affine2D& m, const Attachment& a, const ResolvedSprite* art,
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

Rect SkeletonAnimation::bounds() const {
    const Vec3 p = transform().position();
    if (!m_skeleton) return {p.x, p.y, 0, 0};
    SpriteLoader* loader = renderService() ? &renderService()->sprites() : nullptr;
    const Affine2D object = ObjectMatrix();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::array<Vec2, 4> corners;
    const auto& slots = m_skeleton->slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Attachment* a = m_skeleton->GetSlotAttachment(static_cast<int>(i));
        if (!a) continue;
        const Affine2D bone = object * m_skeleton->bones()[static_cast<size_t>(slots[i].boneIndex())].world;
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

void SkeletonAnimation::CollectDraws(DrawList& out) const {
    if (!m_skeleton) return;
    const Affine2D object = ObjectMatrix();
    const auto& slots = m_skeleton->slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        const Attachment* a = m_skeleton->GetSlotAttachment(static_cast<int>(i));
        if (!a) continue;
        const ResolvedSprite* art = Resolve(*a, out.sprites());
        if (!art) continue;
        DrawItem item;
        const Affine2D bone = object * m_skeleton->bones()[static_cast<size_t>(slot.boneIndex())].world;
        if (!Quad(bone, *a, art, item.corners)) continue;
        item.texture = art->texture;
        item.u0 = art->u0;
        item.v0 = art->v0;
        item.u1 = art->u1;
        item.v1 = art->v1;
        // Rasterise at the size the part is drawn at, not the art's own.
        const float drawnWidth = a->width > 0 ? a->width : art->size.x;
        item.pixelsPerUnit = art->pixelsPerUnit * (drawnWidth > 0 ? art->size.x / drawnWidth : 1.0f);
        // An attachment without a material (index -1) draws with the
        // defaults, still honouring a block set for all slots.
        const SurfaceValues surface = ResolveSurface(a->materialIndex);
        item.color = m_skeleton->color * slot.color * surface.color;
        item.fillColor = surface.fillColor;
        item.fillPhase = surface.fillPhase;
        out.Add(*this, item);
    }
}

}  // namespace engine

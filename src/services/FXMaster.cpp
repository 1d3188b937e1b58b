/*
 * Shows visual effects from pools of copies made in advance, so that emitting one creates no
 * object. Awake registers the master with the world's FXService, through which the static EmitFX
 * calls find it. BuildPools fills each usable pool with inactive copies and maps its effect type
 * to it, and Emit then hands the copies out in turn. The parser at the end reads a pool's settings
 * from a template's JSON.
 */
#include "services/FXMaster.h"

#include "engine/assets/Assets.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/particles/ParticleEmitter.h"
#include "services/FXService.h"
#include "services/FxTransformFollow.h"

namespace services {

void FXMaster::Awake() {
    FXService* fx = world().GetService<FXService>();
    if (fx == nullptr) {
        engine::Log::Error("FXMaster: this world has no effects service; no effect will be shown");
        return;
    }
    // The first master to wake keeps the place; a later one logs an error and stays unregistered,
    // so static calls do not reach it.
    if (!fx->master)
        fx->master = this;
    else if (fx->master.Get() != this)
        engine::Log::Error("FXMaster: Singleton instance already exists!");
}

void FXMaster::Start() {
    BuildPools();
}

void FXMaster::OnDestroy() {
    FXService* fx = world().GetService<FXService>();
    // Only the registered master clears the entry, so destroying a duplicate leaves the working
    // one in place.
    if (fx != nullptr && fx->master.Get() == this) fx->master = nullptr;
}

void FXMaster::BuildPools() {
    // Either Start or an early EmitFX may get here first, and the second call must not create the
    // copies again. A pool that fails is therefore not tried again later.
    if (m_built) return;
    m_built = true;
    m_fxDict.clear();
    auto* assets = world().GetService<engine::Assets>();
    for (size_t i = 0; i < pools.size(); ++i) {
        FXPool& pool = pools[i];
        if (pool.fXType == FXTypes::None) {
            engine::Log::Warning("FXMaster: a pool for the type None is never used; skipped");
            continue;
        }
        // Only pools that were actually filled are in the map, so a first pool whose template
        // failed to load does not keep a second one of the same type from serving it.
        if (m_fxDict.count(pool.fXType) != 0) {
            engine::Log::Errorf("FXMaster: the effect type {} has two pools; the first one serves it",
                                static_cast<int>(pool.fXType));
            continue;
        }
        if (pool.poolSize < 1) {
            engine::Log::Errorf(
                "FXMaster: the pool of effect type {} has size {}; it needs at least one copy",
                static_cast<int>(pool.fXType), pool.poolSize);
            continue;
        }
        std::shared_ptr<const engine::Template> tmpl;
        if (assets == nullptr)
            engine::Log::Error("FXMaster: the world has no asset service; no effect can be pooled");
        else if (!pool.templateRef.empty())
            tmpl = assets->LoadTemplate(pool.templateRef.path());
        if (!tmpl) {
            engine::Log::Errorf(
                "FXMaster: the template '{}' of effect type {} cannot be loaded; no pool for it",
                pool.templateRef.path(), static_cast<int>(pool.fXType));
            continue;
        }
        pool.objects.clear();
        pool.currentIndex = 0;
        for (int n = 0; n < pool.poolSize; ++n) {
            engine::GameObject* copy = assets->Instantiate(*tmpl, &transform());
            // Copies made before the failure stay in use; Emit counts the objects present, not the
            // configured size.
            if (copy == nullptr) break;
            ++m_copiesCreated;
            FXPoolObject obj;
            obj.gameObj = copy;
            obj.trans = &copy->transform();
            obj.pfx = copy->GetComponentInChildren<engine::ParticleEmitter>(true);
            obj.isPFX = obj.pfx != nullptr;
            obj.fxTransformFollow = &copy->AddComponent<FxTransformFollow>();
            copy->SetActive(false);
            pool.objects.push_back(obj);
        }
        if (pool.objects.empty()) continue;
        // An index into pools is stored, so the entries must keep their positions from here on.
        // Empty pools were skipped above, which keeps Emit's modulo from dividing by zero.
        m_fxDict[pool.fXType] = i;
    }
}

// Takes the next copy in a ring, even if its effect is still playing. The index moves before use,
// so a pool of three hands out copies 1, 2, 0, 1 and so on. The returned object still belongs to
// the pool and is reused once the ring comes round, so a caller must not destroy it or count on
// keeping it.
engine::GameObject* FXMaster::Emit(FXTypes fxType, engine::Vec3 pos, engine::Transform* followTarget,
                                   std::optional<float> rot) {
    auto it = m_fxDict.find(fxType);
    if (it == m_fxDict.end()) return nullptr;
    FXPool& pool = pools[it->second];
    const int count = static_cast<int>(pool.objects.size());
    pool.currentIndex = (pool.currentIndex + 1) % count;
    FXPoolObject& obj = pool.objects[static_cast<size_t>(pool.currentIndex)];
    obj.trans->SetPosition(pos);
    // Without a rotation the copy keeps the one it has, which may come from an earlier use.
    if (rot) obj.trans->SetRotation(*rot);
    // Set on each emission, null included, so that a reused copy does not go on following its
    // previous target.
    obj.fxTransformFollow->SetTarget(pool.followsTarget ? followTarget : nullptr);
    // Off and on again restarts its particle systems and animations.
    obj.gameObj->SetActive(false);
    obj.gameObj->SetActive(true);
    return obj.gameObj;
}

engine::GameObject* FXMaster::EmitFX(engine::World& world, FXTypes fxType, engine::Vec3 pos,
                                     engine::Transform* followTarget, std::optional<float> rot) {
    const FXService* fx = world.GetService<FXService>();
    FXMaster* master = fx != nullptr ? fx->master.Get() : nullptr;
    // Null is an ordinary result here, as it is for a type without a pool, so callers have to
    // check before they use the object.
    if (master == nullptr || fxType == FXTypes::None) return nullptr;
    // Emitted before the master's first frame (a kit waking in the same frame).
    if (!master->m_built) master->BuildPools();
    return master->Emit(fxType, pos, followTarget, rot);
}

engine::GameObject* FXMaster::EmitFX(engine::World& world, FXTypes fxType, engine::Vec2 pos,
                                     engine::Transform* followTarget, std::optional<float> rot) {
    return EmitFX(world, fxType, engine::Vec3(pos.x, pos.y, 0), followTarget, rot);
}

namespace {

// Reads on after a bad field so that one pass can report several problems, and returns false if
// there was one. The out pool may then be partly filled and should not be used.
bool ParsePool(const engine::Json& value, engine::ParseContext& ctx, FXPool& out) {
    if (!value.is_object()) {
        ctx.Error("expected an effect pool {\"fXType\": type, \"template\": path, \"poolSize\": n}");
        return false;
    }
    bool ok = true;
    bool haveType = false;
    bool haveTemplate = false;
    for (const auto& [key, field] : value.items()) {
        if (engine::IsCommentKey(key)) continue;
        engine::ParseContext::Segment at(ctx, key);
        if (key == "fXType") {
            haveType = engine::FieldCodec<FXTypes>::Parse(field, ctx, out.fXType);
            ok = ok && haveType;
        } else if (key == "template") {
            haveTemplate =
                engine::FieldCodec<engine::AssetRef<engine::Template>>::Parse(field, ctx, out.templateRef);
            ok = ok && haveTemplate;
        } else if (key == "poolSize") {
            ok = engine::FieldCodec<int>::Parse(field, ctx, out.poolSize) && ok;
            if (ok && out.poolSize < 1) {
                ctx.Error("a pool holds at least one copy");
                ok = false;
            }
        } else if (key == "followsTarget") {
            ok = engine::FieldCodec<bool>::Parse(field, ctx, out.followsTarget) && ok;
        } else {
            ctx.Error("unknown field '" + key +
                      "' of an effect pool (fXType, template, poolSize, followsTarget)");
            ok = false;
        }
    }
    // Reported only when the key is absent; a key that is present but failed to parse still makes
    // the result false through haveType or haveTemplate.
    if (!haveType && !value.contains("fXType")) ctx.Error("an effect pool needs its 'fXType'");
    if (!haveTemplate && !value.contains("template")) ctx.Error("an effect pool needs its 'template'");
    return ok && haveType && haveTemplate;
}

}  // namespace

void RegisterFXPoolParser() {
    // The check makes repeated calls harmless, since only the first registers the parser.
    if (!engine::CustomFieldParsers::Has(typeid(FXPool)))
        engine::CustomFieldParsers::Register<FXPool>(ParsePool);
}

}  // namespace services

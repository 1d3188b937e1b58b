#pragma once
// The pool of short visual effects (smoke puffs, explosions, impacts). Effects
// are never created during play: on its first frame the master builds
// `poolSize` copies of each pool's template, parked inactive under itself, and
// EmitFX hands them out round-robin (the least recently used copy is reused
// even if its effect is still running).
#include <map>
#include <optional>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "services/FXTypes.h"

namespace engine {
class GameObject;
class World;
class Transform;
class ParticleEmitter;
}  // namespace engine

namespace services {

class FxTransformFollow;

// One pooled copy.
struct FXPoolObject {
    engine::GameObject* gameObj = nullptr;
    engine::Transform* trans = nullptr;
    bool isPFX = false;
    engine::ParticleEmitter* pfx = nullptr;
    FxTransformFollow* fxTransformFollow = nullptr;
};

// Editor data of one pool plus its run-time copies.
struct FXPool {
    FXTypes fXType = FXTypes::None;
    engine::AssetRef<engine::Template> templateRef;  // "template" in the data
    int poolSize = 10;
    bool followsTarget = false;

    int currentIndex = 0;
    std::vector<FXPoolObject> objects;
};

class FXMaster : public engine::ComponentT<FXMaster> {
    HOPRUN_COMPONENT("FXMaster")

public:
    std::vector<FXPool> pools;

    // Shows the effect of `fxType` at `pos` (following `followTarget` when the
    // pool allows it, turned to `rot` degrees when given). Returns the pooled
    // copy, or none when no pool serves the type (nothing is shown then).
    // The master is the one in `world`'s FXService (FXMaster.instance).
    static engine::GameObject* EmitFX(engine::World& world, FXTypes fxType, engine::Vec3 pos,
                                      engine::Transform* followTarget = nullptr,
                                      std::optional<float> rot = std::nullopt);
    static engine::GameObject* EmitFX(engine::World& world, FXTypes fxType, engine::Vec2 pos,
                                      engine::Transform* followTarget = nullptr,
                                      std::optional<float> rot = std::nullopt);

    // Builds the pools now (the first frame does it otherwise); once only.
    void BuildPools();
    bool built() const { return m_built; }
    // Effect copies this master has built: play must not add to it.
    long copiesCreated() const { return m_copiesCreated; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::GameObject* Emit(FXTypes fxType, engine::Vec3 pos, engine::Transform* followTarget,
                             std::optional<float> rot);

    // Type to index in `pools`.
    std::map<FXTypes, size_t> m_fxDict;
    bool m_built = false;
    long m_copiesCreated = 0;
};

// Lets templates write the pools: {"fXType": "SmokePuff", "template": "FX/SmokePuff",
// "poolSize": 10, "followsTarget": false}. Called by the level registration.
void RegisterFXPoolParser();

}  // namespace services

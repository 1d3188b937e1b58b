#include "services/FXMaster.h"

namespace services {

engine::Handle<FXMaster> FXMaster::instance;

// The pools arrive with the effects pool issue; until then no type has a
// pool, which is the "nothing is shown" case of EmitFX.
engine::GameObject* FXMaster::EmitFX(FXTypes /*fxType*/, engine::Vec3 /*pos*/,
                                     engine::Transform* /*followTarget*/, std::optional<float> /*rot*/) {
    return nullptr;
}

engine::GameObject* FXMaster::EmitFX(FXTypes fxType, engine::Vec2 pos, engine::Transform* followTarget,
                                     std::optional<float> rot) {
    return EmitFX(fxType, engine::Vec3(pos.x, pos.y, 0), followTarget, rot);
}

}  // namespace services

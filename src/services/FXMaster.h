#pragma once
// The pool of short visual effects (smoke puffs, explosions, impacts). Effects
// are never created during play: the pool reuses fixed copies per FXTypes.
//
// Only the operations gameplay calls are declared here; the pool itself (its
// editor data, copies and followers) lands with the effects pool issue.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "services/FXTypes.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace services {

class FXMaster : public engine::ComponentT<FXMaster> {
public:
    static engine::Handle<FXMaster> instance;

    // Shows the effect of `fxType` at `pos` (following `followTarget` when the
    // pool allows it, turned to `rot` degrees when given). Returns the pooled
    // copy, or none when no pool serves the type (nothing is shown then).
    static engine::GameObject* EmitFX(FXTypes fxType, engine::Vec3 pos,
                                      engine::Transform* followTarget = nullptr,
                                      std::optional<float> rot = std::nullopt);
    static engine::GameObject* EmitFX(FXTypes fxType, engine::Vec2 pos,
                                      engine::Transform* followTarget = nullptr,
                                      std::optional<float> rot = std::nullopt);
};

}  // namespace services

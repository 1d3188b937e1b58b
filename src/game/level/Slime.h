#pragma once
// The rising slime below the play area: it creeps up while the character
// idles and every hop pushes it back one step. Only what the character and
// the session call is declared here; its movement lands with the slime issue.
// Until a Slime exists, `instance` is none and callers skip it.
#include "engine/core/Component.h"

namespace game {

class Slime : public engine::ComponentT<Slime> {
public:
    static engine::Handle<Slime> instance;

    // One step lower (never below its rest height); called at every hop
    // outside the portal world.
    void TriggerHop();
    // Back to its rest height under the camera.
    void Reset();
};

}  // namespace game

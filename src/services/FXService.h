#pragma once
// The effects pool of the game scene, owned by the World (a service): the
// game's design reaches it as FXMaster.instance. The FXMaster puts itself
// here when it wakes.
#include "engine/core/Object.h"
#include "engine/core/Service.h"

namespace services {

class FXMaster;

class FXService final : public engine::Service {
public:
    engine::Handle<FXMaster> master;
    // Whether effects may shake the drawn view (a reduced-motion setting
    // turns it off). On until told otherwise; not stored.
    bool viewShake = true;
};

}  // namespace services

#pragma once
// The localisation state of one World (a service), so two worlds never share
// a language or a region. The game's design reaches it through statics, which
// map here:
//
//   LocManager.instance        -> manager (the live LocManager, or none)
//   RegionDetect.currentRegion -> currentRegion
//
// The game's start-up adds it with AddLocalisationServices; so do tests that
// build small worlds with localised labels.
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "localisation/RegionDetect.h"

namespace engine {
class World;
}

namespace localisation {

class LocManager;

class LocService final : public engine::Service {
public:
    // The service of `world`, or null in a world without one.
    static LocService* Of(const engine::World& world);

    engine::Handle<LocManager> manager;
    RegionDetect::Regions currentRegion = RegionDetect::Regions::Unknown;
};

void AddLocalisationServices(engine::World& world);

}  // namespace localisation

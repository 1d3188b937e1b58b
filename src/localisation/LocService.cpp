/*
 * Finds a world's LocService and adds one where it is lacking.
 */
#include "localisation/LocService.h"

#include "engine/core/World.h"
#include "localisation/LocManager.h"

namespace localisation {

LocService* LocService::Of(const engine::World& world) { return world.GetService<LocService>(); }

// A repeated call keeps the existing service, and with it the manager and region it holds.
void AddLocalisationServices(engine::World& world) {
    if (!world.GetService<LocService>()) world.AddService<LocService>();
}

}  // namespace localisation

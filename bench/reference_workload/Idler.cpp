/*
 * Adds each frame's delta time to a running age.
 */
#include "Idler.h"

#include "engine/core/World.h"

namespace reference_workload {

void Idler::Update() {
    m_age += world().time().deltaTime();
}

}  // namespace reference_workload

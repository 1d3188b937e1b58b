#include "Workload.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include "LevelLayer.h"
#include "UpdateProbe.h"
#include "WorkloadShape.h"

namespace reference_workload {

namespace {

engine::PhysicsLayers WorkloadLayers() {
    engine::PhysicsLayers layers;
    layers.SetLayerName(kLevelLayer, kLevelLayerName);
    // The level layer's row of the matrix is empty: its boxes never make a
    // contact, with each other or anything else; queries still see them.
    for (int other = 0; other < engine::PhysicsLayers::kCount; ++other)
        layers.IgnoreLayerCollision(kLevelLayer, other, true);
    return layers;
}

double Millis(WallClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

WorkloadRun RunWorkload(long frames) {
    WorkloadRun run;
    run.queries.syncUs.reserve(static_cast<size_t>(frames * 5 / 6 + 8));
    run.queries.queryUs.reserve(static_cast<size_t>(frames * 5 / 6 + 8));
    {
        engine::World world;
        world.AddService<engine::PhysicsWorld>(WorkloadLayers());
        // After the physics, so its step count follows each physics step.
        FrameTimeline& timeline = world.AddService<FrameTimeline>(frames);

        engine::GameObject& host = world.CreateGameObject("Workload");
        host.AddComponent<UpdateProbe>(timeline);  // first in the frame's Update order
        host.AddComponent<LevelLayer>(run.counts, run.queries);

        constexpr float kFrame = static_cast<float>(kFrameSeconds);
        for (long f = 0; f < frames; ++f) world.Tick(kFrame);
        run.finished = WallClock::now();

        run.counts.physicsSteps = timeline.fixedSteps();
        run.objectsInWorld = static_cast<long>(world.objectCount());
        const auto& start = timeline.updatesStart();
        const auto& end = timeline.updatesEnd();
        const auto marked = static_cast<size_t>(timeline.framesMarked());
        run.firstUpdate = start.front();
        run.processMs.reserve(marked);
        run.frameMs.reserve(marked);
        for (size_t f = 0; f < marked; ++f) {
            run.processMs.push_back(Millis(end[f] - start[f]));
            if (f + 1 < marked) run.frameMs.push_back(Millis(start[f + 1] - start[f]));
        }
    }
    return run;
}

}  // namespace reference_workload

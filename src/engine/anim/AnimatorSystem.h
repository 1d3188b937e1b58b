#pragma once
// The service that advances every running Animator once per frame, after
// Update and the routines and before LateUpdate (so LateUpdate code sees this
// frame's animated poses). Only enabled animators on active objects are in its
// list: a switched-off or hidden animator costs nothing per frame.
//
// A World that has animators needs this service:
//   world.AddService<engine::AnimatorSystem>(assetRoot);
// It also holds the World's state machines by resource path (controllers()),
// which animators made from templates ("controller": "Anim/Panel") play.
#include <filesystem>
#include <vector>

#include "engine/anim/AnimationEventRegistry.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Service.h"

namespace engine {

class Animator;

class AnimatorSystem final : public Service {
public:
    // Without a root, state machines come from the build's asset folder.
    AnimatorSystem();
    explicit AnimatorSystem(std::filesystem::path assetRoot) : m_controllers(std::move(assetRoot)) {}

    void OnAfterUpdate(World& world) override;
    void OnObjectFreed(World& world, GameObject& object) override;

    // Called by Animator when it starts and stops running.
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t runningCount() const;

    AnimationEventRegistry& events() { return m_events; }
    AnimatorControllerLibrary& controllers() { return m_controllers; }

private:
    std::vector<Animator*> m_animators;  // null where one left during a pass
    AnimationEventRegistry m_events;
    AnimatorControllerLibrary m_controllers;
    bool m_iterating = false;
    bool m_holes = false;
};

}  // namespace engine

#pragma once
// A Service is an engine subsystem owned by a World (physics, input,
// rendering, audio, UI ...). The World calls its hooks at fixed points of the
// frame; see Component.h for the frame order. Components find services with
// world().GetService<T>().
namespace engine {

class World;

class Service {
public:
    virtual ~Service() = default;

    // Once per frame before anything else (input polling).
    virtual void OnFrameStart(World& /*world*/) {}
    // After FixedUpdate in each fixed step (the physics step and its contacts).
    virtual void OnFixedStep(World& /*world*/, float /*step*/) {}
    // After Update and the routine phase, before LateUpdate (animation).
    virtual void OnAfterUpdate(World& /*world*/) {}
    // After LateUpdate (visibility against the cameras).
    virtual void OnAfterLateUpdate(World& /*world*/) {}
    // Drawing, after visibility.
    virtual void OnRender(World& /*world*/) {}
    // After the end-of-frame routines, before deferred destruction.
    virtual void OnEndOfFrame(World& /*world*/) {}
    // Called for each object just before it is freed (caches drop it here).
    virtual void OnObjectFreed(World& /*world*/, class GameObject& /*object*/) {}
};

}  // namespace engine

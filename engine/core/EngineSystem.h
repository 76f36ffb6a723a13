#pragma once

namespace engine {

// A per-runtime service that takes part in the frame (physics world, tweens, UI events,
// renderer, preference store). Hooks run in the order the systems were created.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Step 1, after the platform has read its events.
    virtual void BeginFrame() {}
    // Step 4, once per physics step after every FixedUpdate.
    virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
    // Step 7.
    virtual void TweenPass(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // Step 8, after LateUpdate.
    virtual void AfterLateUpdate() {}
    // Step 9, before deferred destroys.
    virtual void Render() {}
    // After deferred destroys: the last thing in a frame.
    virtual void EndFrame() {}
};

}  // namespace engine

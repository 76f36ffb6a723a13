#pragma once

namespace engine {

// A per-runtime service that takes part in the frame (physics world, tweens, UI events,
// renderer, preference store). Each system type declares its place in the frame,
//   static constexpr int kFrameOrder = 1300;
// and every step below runs the systems by ascending kFrameOrder, whichever was created first
// (two systems of one value run in the order they were created). The engine's, lowest first:
// PreferenceStore 100, Audio 200, PhysicsWorld 300, PrefabLibrary 500, SpriteLibrary 600,
// RenderSystem 700, EventSystem 800, DeviceInput 900, Haptics 1200, TweenManager 1300,
// Analytics 1400, Social 1500, LogWindow 1600, AnimationLibrary 1700, MeshLibrary 1800,
// AnimatorSystem 1900 (the tweens move transforms before animators pose them). A program's own
// systems take the free values between.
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

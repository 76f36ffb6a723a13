#pragma once
#include <cstddef>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;
class Runtime;

// Advances every enabled animator once a frame, after the routines and before LateUpdate, so
// that parameters set in Update take effect in the same frame. Clip events passed in the frame
// are called once every animator has advanced, in the order they were passed.
class AnimatorSystem : public EngineSystem {
public:
    static constexpr int kFrameOrder = 1900;  // see EngineSystem
    explicit AnimatorSystem(Runtime&) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t Count() const { return animators_.size(); }

    void TweenPass(float deltaTime, float unscaledDeltaTime) override;

private:
    std::vector<Animator*> animators_;
    std::vector<Animator::FiredEvent> fired_;
};

}  // namespace engine

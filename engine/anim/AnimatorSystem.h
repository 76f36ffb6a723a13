#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;
class Runtime;

// Advances every enabled animator once a frame, after the routines and before LateUpdate, so
// that parameters set in Update take effect in the same frame.
class AnimatorSystem : public EngineSystem {
public:
    explicit AnimatorSystem(Runtime&) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t Count() const { return animators_.size(); }

    void TweenPass(float deltaTime, float unscaledDeltaTime) override;

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine

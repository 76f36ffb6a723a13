#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) { animators_.push_back(&animator); }

void AnimatorSystem::Remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it != animators_.end()) animators_.erase(it);
}

void AnimatorSystem::TweenPass(float deltaTime, float) {
    // Advancing an animator runs no game code, so the list cannot change meanwhile.
    for (Animator* animator : animators_) animator->Advance(deltaTime);
}

}  // namespace engine

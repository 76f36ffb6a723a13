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
    // Advancing an animator runs no game code, so the list cannot change meanwhile; the events'
    // methods run afterwards and may enable, disable or destroy animators.
    for (Animator* animator : animators_) animator->Advance(deltaTime, fired_);
    for (size_t i = 0; i < fired_.size(); ++i) {
        const Animator::FiredEvent& e = fired_[i];
        if (Animator* animator = e.animator.Get()) animator->SendEvent(e.clip->Events()[e.event]);
    }
    fired_.clear();
}

}  // namespace engine

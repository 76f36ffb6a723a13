#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

// Handle of a running tween (see Tweens.h for the starters and the rules). Copies refer to the
// same tween; a handle outlives its tween and then reads as done, and calls on it do nothing.
// The setters return the handle, so a tween is configured in the statement that starts it:
//   Tweens::Move(transform, goal, 1.0f).SetEase(Ease::InBack).SetLoops(-1, LoopType::Yoyo);
// Settings that shape the start (relative, delay) count only until the tween has started.
class Tween {
public:
    Tween() = default;

    Tween SetEase(Ease ease) const;
    // loops < 0: endless; 0 or 1: once.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The goal is added to the start value instead of replacing it.
    Tween SetRelative(bool relative = true) const;
    // Seconds before the tween starts (and reads its start value).
    Tween SetDelay(float seconds) const;
    // Rounds every driven value to whole numbers.
    Tween SetSnapping(bool snapping = true) const;
    // Advance by unscaled (real) time instead of scaled time.
    Tween SetUpdate(bool unscaledTime) const;
    // Called once, when the tween completes (not when it is killed or its target dies).
    Tween OnComplete(std::function<void()> callback) const;

    // Stops the tween where it is, without its completion callback.
    void Kill() const;
    // Completed, killed or gone with its target. A routine can co_await the handle.
    bool IsDone() const;

    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(Tween a, Tween b) { return a.index_ == b.index_ && a.id_ == b.id_; }

private:
    friend class TweenManager;
    friend class Sequence;
    Tween(uint32_t index, uint32_t id) : index_(index), id_(id) {}

    uint32_t index_ = 0;
    uint32_t id_ = 0;
};

}  // namespace engine

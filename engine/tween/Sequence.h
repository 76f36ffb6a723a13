#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"

namespace engine {

// Handle of a tween sequence: tweens placed on one timeline that plays, loops and completes as
// a whole. Add tweens in the statement that created them (before they have advanced); a tween
// in a sequence is driven by the sequence only, plays its own loops once per sequence loop
// (endless loops count as one there) and its delay shifts it on the timeline.
// Sequence loops are Restart or Yoyo: on a restart every tween goes back to its start value
// (a relative blendable rotation turns back by what it added), so each loop replays the first.
// Incremental sequence loops are not supported and play as Restart, with a warning.
// A sequence dies when every tween in it has lost its target.
class Sequence {
public:
    Sequence() = default;

    // Places the tween at the end of the timeline.
    Sequence Append(Tween tween) const;
    // Places the tween at the start of the previously added one, so they play together.
    Sequence Join(Tween tween) const;
    // Places the tween at the given second of the timeline.
    Sequence Insert(float atSeconds, Tween tween) const;

    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Sequence SetDelay(float seconds) const;
    Sequence SetUpdate(bool unscaledTime) const;
    Sequence OnComplete(std::function<void()> callback) const;

    void Kill() const;
    bool IsDone() const;

    explicit operator bool() const { return id_ != 0; }

private:
    friend class TweenManager;
    Sequence(uint32_t index, uint32_t id) : index_(index), id_(id) {}

    uint32_t index_ = 0;
    uint32_t id_ = 0;
};

}  // namespace engine

/*
 * Forwards each call on a sequence handle to the current TweenManager, which owns the record
 * behind it. Placement goes through AddToSequence, while the settings are written straight into
 * the record that Lookup finds. With no manager or a stale id a call changes nothing, and the
 * handle returned still chains.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Sequence Sequence::Append(Tween tween) const {
    // A negative time asks AddToSequence for the current end of the timeline; Insert clamps its
    // time to 0, so it cannot ask for that by accident.
    if (TweenManager* manager = TweenManager::Current()) manager->AddToSequence(index_, id_, tween, -1.0f, false);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (TweenManager* manager = TweenManager::Current()) manager->AddToSequence(index_, id_, tween, 0.0f, true);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) const {
    if (TweenManager* manager = TweenManager::Current())
        manager->AddToSequence(index_, id_, tween, std::max(0.0f, atSeconds), false);
    return *this;
}

Sequence Sequence::SetLoops(int loops, LoopType type) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) {
        if (type == LoopType::Incremental) {
            Log::Warning("Sequences loop by Restart or Yoyo; Incremental plays as Restart");
            type = LoopType::Restart;
        }
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) r->delay = std::max(0.0f, seconds);
    return *this;
}

Sequence Sequence::SetUpdate(bool unscaledTime) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) r->unscaled = unscaledTime;
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> callback) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) r->onComplete = std::move(callback);
    return *this;
}

void Sequence::Kill() const {
    // Release takes the tweens in the sequence with it and leaves onComplete uncalled.
    if (TweenManager* manager = TweenManager::Current(); manager && manager->Find(index_, id_))
        manager->Release(index_);
}

bool Sequence::IsDone() const { return TweenManager::Lookup(index_, id_) == nullptr; }

}  // namespace engine

/*
 * Writes each setting of a tween handle directly into the record that its index and id name in the
 * current TweenManager. The id has to match as well as the index, because slots are reused: once
 * the tween is gone, Lookup gives null and the call does nothing but return the handle.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

Tween Tween::SetEase(Ease ease) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) r->ease = ease;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) {
        // A count of -5 is stored as -1 and 0 as 1, so this never stores 0.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) r->relative = relative;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetSnapping(bool snapping) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) r->snapping = snapping;
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) r->unscaled = unscaledTime;
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (auto* r = TweenManager::Lookup(index_, id_)) r->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill() const {
    if (TweenManager* manager = TweenManager::Current(); manager && manager->Find(index_, id_))
        manager->Release(index_);
}

bool Tween::IsDone() const { return TweenManager::Lookup(index_, id_) == nullptr; }

}  // namespace engine

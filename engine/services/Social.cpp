/*
 * Completes initialisation one step late: Initialize queues callbacks, and the next BeginFrame
 * sets the flag and runs them in order.
 */
#include "engine/services/Social.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Social& Social::Get() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Social needs a running engine");
    return runtime->GetSystem<Social>();
}

void Social::Initialize(std::function<void()> onInitialized) {
    if (initialized_) {
        if (onInitialized) onInitialized();
        return;
    }
    // An empty callback is queued too, because BeginFrame completes initialisation only when
    // something is pending.
    pending_.push_back(std::move(onInitialized));
}

void Social::ActivateApp() {
    if (!initialized_) Log::Warning("Social: app activation reported before initialisation");
    ++activations_;
}

void Social::BeginFrame() {
    if (initialized_ || pending_.empty()) return;
    initialized_ = true;
    // The flag is already set and the list moved out, so a callback may call Initialize again
    // without disturbing this loop.
    std::vector<std::function<void()>> callbacks = std::move(pending_);
    pending_.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
}

}  // namespace engine

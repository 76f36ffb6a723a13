/*
 * Runs routines one after another. Start wraps the link's body in RunLink, which waits for the
 * body and then starts whatever successor Then has attached by that moment.
 */
#include "game/routines/CoroutineChainItem.h"

#include <utility>

#include "engine/core/PoolAllocator.h"

std::shared_ptr<CoroutineChainItem> CoroutineChainItem::Create(engine::Component* owner, Body body, bool head) {
    auto link =
        std::allocate_shared<CoroutineChainItem>(engine::PoolAllocator<CoroutineChainItem>(), owner, std::move(body));
    if (head) link->Start();
    return link;
}

CoroutineChainItem::CoroutineChainItem(engine::Component* owner, Body body) : CoroutineItem(owner, std::move(body)) {}

CoroutineChainItem::CoroutineChainItem(const CoroutineItem& other) : CoroutineItem(other) {}

// shared_from_this needs the link to be owned by a shared_ptr, as Create and Then arrange.
void CoroutineChainItem::Start() {
    engine::Component* owner = ownerComponent.Get();
    if (!owner) return;
    coroutine = owner->StartRoutine(RunLink(std::static_pointer_cast<CoroutineChainItem>(shared_from_this())));
}

// The running link keeps itself (and through it the rest of the chain) alive.
engine::Routine CoroutineChainItem::RunLink(std::shared_ptr<CoroutineChainItem> link) {
    co_await link->routine();
    if (link->nextCoroutine) link->nextCoroutine->Start();
}

// Append further links to the returned copy, since next itself is not in the chain. A second call
// on the same link replaces its successor.
std::shared_ptr<CoroutineChainItem> CoroutineChainItem::Then(const std::shared_ptr<CoroutineItem>& next) {
    next->Stop();
    nextCoroutine = std::allocate_shared<CoroutineChainItem>(engine::PoolAllocator<CoroutineChainItem>(), *next);
    nextCoroutine->parrentCoroutine = std::static_pointer_cast<CoroutineChainItem>(shared_from_this());
    return nextCoroutine;
}

/*
 * Pairs a body factory with an owner component and starts or stops the routine through that owner,
 * which is looked up anew on each call.
 */
#include "game/routines/CoroutineItem.h"

#include <utility>

#include "engine/core/PoolAllocator.h"

std::shared_ptr<CoroutineItem> CoroutineItem::Create(engine::Component* owner, Body body, bool start) {
    auto item = std::allocate_shared<CoroutineItem>(engine::PoolAllocator<CoroutineItem>(), owner, std::move(body));
    if (start) item->Start();
    return item;
}

CoroutineItem::CoroutineItem(engine::Component* owner, Body body) : ownerComponent(owner), routine(std::move(body)) {}

CoroutineItem::CoroutineItem(const CoroutineItem& other)
    : std::enable_shared_from_this<CoroutineItem>(other),
      ownerComponent(other.ownerComponent),
      routine(other.routine) {}

void CoroutineItem::Start() {
    // Each call builds a new Routine from the factory and overwrites the handle, so Stop reaches
    // only the latest run.
    if (engine::Component* owner = ownerComponent.Get()) coroutine = owner->StartRoutine(routine());
}

void CoroutineItem::Stop() {
    if (!coroutine) return;
    if (engine::Component* owner = ownerComponent.Get()) owner->StopRoutine(coroutine);
}

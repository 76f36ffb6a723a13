#pragma once
#include <memory>

#include "game/routines/CoroutineItem.h"

// A link of a chain of routines: each link starts when the previous one has finished. The next
// link is looked up only then, so links may be appended with Then after the head has started.
class CoroutineChainItem : public CoroutineItem {
public:
    // A link for `body` on `owner`; a head starts at once.
    static std::shared_ptr<CoroutineChainItem> Create(engine::Component* owner, Body body, bool head);

    CoroutineChainItem(engine::Component* owner, Body body);
    // A not-started link copied from any item.
    explicit CoroutineChainItem(const CoroutineItem& other);

    void Start() override;
    // Stops `next` if it was started and appends a not-started copy of it; returns the copy.
    std::shared_ptr<CoroutineChainItem> Then(const std::shared_ptr<CoroutineItem>& next);

    std::shared_ptr<CoroutineChainItem> ParrentCoroutine() const { return parrentCoroutine.lock(); }
    std::shared_ptr<CoroutineChainItem> NextCoroutine() const { return nextCoroutine; }

private:
    static engine::Routine RunLink(std::shared_ptr<CoroutineChainItem> link);

    std::shared_ptr<CoroutineChainItem> nextCoroutine;
    std::weak_ptr<CoroutineChainItem> parrentCoroutine;
};

#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// The handle of a routine run by a component. The body is kept as a factory so that a copy of a
// not-yet-started item (a chain link) can run it later. Items and their bodies live in pooled,
// fixed storage: making, chaining and dropping them in steady play does not allocate.
class CoroutineItem : public std::enable_shared_from_this<CoroutineItem> {
public:
    // Bytes a body's captures may take: room for a timed routine's actions and settings.
    static constexpr std::size_t kBodyCapacity = 576;
    using Body = engine::InplaceFunction<engine::Routine(), kBodyCapacity>;

    // An item for `body` on `owner`, started at once when `start` is true.
    static std::shared_ptr<CoroutineItem> Create(engine::Component* owner, Body body, bool start);

    CoroutineItem(engine::Component* owner, Body body);
    // A not-started copy: the other item's component and body, not its handle.
    explicit CoroutineItem(const CoroutineItem& other);
    CoroutineItem& operator=(const CoroutineItem&) = delete;
    virtual ~CoroutineItem() = default;

    // Starts the body on the component (nothing when the component is gone) and keeps the handle.
    virtual void Start();
    // Stops the routine if it was started; the handle is kept.
    void Stop();
    engine::RoutineHandle Coroutine() const { return coroutine; }

protected:
    engine::Ref<engine::Component> ownerComponent;
    engine::RoutineHandle coroutine;
    Body routine;
};

#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// Runs routines in the order they started. Owned by the runtime; components reach it through
// StartRoutine / StopRoutine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine's first step at once, up to its first wait.
    RoutineHandle Start(Routine routine, const Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(uint64_t id) const;
    const Component* OwnerOf(uint64_t id) const;
    size_t Count() const;

    // The frame's routine pass: resumes every routine whose wait is over.
    void ResumeReady(uint64_t frame, double time, double unscaledTime);

private:
    friend struct Routine::promise_type;

    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        const Component* owner;
        uint64_t parent = 0;  // the routine that co_awaits this one as a nested call
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
    };

    // A nested call: runs under the parent's owner and ends when the parent is stopped.
    RoutineHandle StartNested(Routine routine, uint64_t parent);
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    void Resume(uint64_t id);
    void Finish(Entry& entry);
    void Compact();
    bool Ready(const Entry& entry, uint64_t frame, double time, double unscaledTime) const;

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine

/*
 * Runs coroutines as routines that pause on a wait and are resumed by the scheduler. A co_await
 * records its condition in the promise's wait state; ResumeReady tests it on later frames and
 * Resume runs the next step. Finish destroys the coroutine, ends its nested calls and resumes the
 * routines waiting for it. Hooks and steps can re-enter the scheduler, so ended entries are only
 * marked dead, and Compact removes them once passDepth_ is back to zero.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

// ---- frame pool -------------------------------------------------------------------------
void* Routine::promise_type::operator new(std::size_t size) { return BlockPool::Take(size); }

void Routine::promise_type::operator delete(void* pointer, std::size_t size) noexcept {
    BlockPool::Give(pointer, size);
}

// ---- awaitables -------------------------------------------------------------------------
void Routine::promise_type::unhandled_exception() {
    // Returning from here takes the coroutine to its final suspend, so Resume sees it as done and
    // finishes it; the exception goes no further.
    const Component* owner = scheduler ? scheduler->OwnerOf(id) : nullptr;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what(), owner);
    } catch (...) {
        Log::Error("Routine failed with an unknown exception", owner);
    }
}

void Routine::promise_type::StampFrame() { wait.frame = Time::FrameCount(); }

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    // Clears what the last wait left behind: Ready prefers a set waitable over a predicate, and a
    // stale invert would flip the result.
    wait = {};
    wait.kind = WaitKind::Frame;
    StampFrame();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = {};
    wait.kind = WaitKind::Seconds;
    // A negative delay counts as zero. At time 10.0, a wait of 0.5 gives 10.5.
    wait.until = Time::Now() + std::max(0.0f, w.seconds);
    StampFrame();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {};
    wait.kind = WaitKind::RealSeconds;
    wait.until = Time::UnscaledNow() + std::max(0.0f, w.seconds);
    StampFrame();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(const WaitUntil& w) {
    wait = {};
    wait.kind = WaitKind::Predicate;
    // Only the address is kept. A WaitUntil written in the co_await expression lives in the
    // coroutine frame until the wait is over, so the predicate outlasts it.
    wait.predicate = &w.predicate;
    StampFrame();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(const WaitWhile& w) {
    wait = {};
    wait.kind = WaitKind::Predicate;
    wait.predicate = &w.predicate;
    wait.invert = true;
    StampFrame();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(RoutineHandle other) {
    wait = {};
    wait.kind = WaitKind::Routine;
    wait.routine = other.id;
    StampFrame();
    return {};
}

Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    RoutineHandle child{};
    // The child runs its first step inside this call, while the parent is still marked running, so
    // a child that ends at once does not resume the parent through Finish.
    if (scheduler) child = scheduler->StartNested(std::move(nested), id);
    wait = {};
    return NestedAwaiter{this, child};
}

bool Routine::promise_type::NestedAwaiter::await_ready() const noexcept {
    // True when the child has already ended or was empty (id 0), in which case the parent carries
    // on without suspending.
    return !self->scheduler || !self->scheduler->IsRunning(child.id);
}

void Routine::promise_type::NestedAwaiter::await_suspend(coro::coroutine_handle<>) noexcept {
    self->wait = {};
    self->wait.kind = WaitKind::Routine;
    self->wait.routine = child.id;
    self->wait.frame = Time::FrameCount();
}

bool RoutineHandle::IsRunning() const {
    Runtime* r = Runtime::Current();
    return r && id != 0 && r->Routines().IsRunning(id);
}

// ---- scheduler --------------------------------------------------------------------------
RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed without being resumed; finished entries hold an empty handle and are
    // skipped.
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    uint64_t id = nextId_++;
    handle.promise().id = id;
    handle.promise().scheduler = this;
    entries_.push_back(Entry{id, handle, owner});
    Resume(id);
    return RoutineHandle{id};
}

RoutineHandle RoutineScheduler::StartNested(Routine routine, uint64_t parent) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    uint64_t id = nextId_++;
    handle.promise().id = id;
    handle.promise().scheduler = this;
    // The parent id lets Finish end this call along with its parent.
    entries_.push_back(Entry{id, handle, OwnerOf(parent), parent});
    Resume(id);
    return RoutineHandle{id};
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
    // Ids rise and entries are appended, so the list is sorted by id; anything that reorders it
    // breaks this search.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t value) { return e.id < value; });
    return (it != entries_.end() && it->id == id) ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const Entry* e = Find(id);
    return e && !e->dead;
}

const Component* RoutineScheduler::OwnerOf(uint64_t id) const {
    const Entry* e = Find(id);
    return e ? e->owner : nullptr;
}

size_t RoutineScheduler::Count() const {
    // Dead entries may stay listed until the next compaction, so the list's size is not the count.
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = Find(handle.id);
    if (!e || e->dead) return;
    // A coroutine cannot be destroyed while it executes, so a routine that stops itself runs on to
    // its next suspension, where Resume finishes it.
    if (e->running) {
        e->stopRequested = true;
        return;
    }
    Finish(*e);
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    ++passDepth_;
    // All of them are marked first, so one ending does not resume another that waits for it.
    for (Entry& e : entries_)
        if (!e.dead && (!owner || e.owner == owner)) e.stopRequested = true;
    // Walked by index with the size read anew, since Finish can resume a waiter that starts more
    // routines; those of the same owner are stopped too.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.running || (owner && e.owner != owner)) continue;
        Finish(e);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopAll() { StopAllOwnedBy(nullptr); }

void RoutineScheduler::Resume(uint64_t id) {
    Entry* e = Find(id);
    if (!e || e->dead || e->running) return;
    e->running = true;
    Routine::Handle handle = e->handle;
    // Holds off compaction so that the entry can still be found after the step.
    ++passDepth_;
    handle.resume();
    --passDepth_;
    e = Find(id);  // entries_ may have grown while it ran
    e->running = false;
    // Covers both a normal end and a stop requested during the step.
    if (handle.done() || e->stopRequested) Finish(*e);
}

void RoutineScheduler::Finish(Entry& entry) {
    // Copied first: the calls below can grow entries_ and leave the reference dangling.
    uint64_t id = entry.id;
    // Marked dead and stripped of its handle before the frame goes, because destructors of the
    // routine's locals may call back into the scheduler and must find it ended.
    entry.dead = true;
    Routine::Handle handle = entry.handle;
    entry.handle = {};
    needsCompaction_ = true;
    if (handle) handle.destroy();
    // Held up so that nothing below compacts the list under this walk.
    ++passDepth_;
    // A nested call it was waiting on ends with it.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& nested = entries_[i];
        if (nested.dead || nested.parent != id) continue;
        if (nested.running)
            nested.stopRequested = true;
        else
            Finish(nested);
    }
    // Routines waiting for this one go on at once, as if the nested call had returned.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& w = entries_[i];
        // A running routine is in the middle of a step, and one marked for stopping must not get
        // another.
        if (w.dead || w.running || w.stopRequested || !w.handle) continue;
        const Routine::WaitState& ws = w.handle.promise().wait;
        // This skips the frame check in Ready, so a chain of nested calls can unwind within one
        // frame.
        if (ws.kind == Routine::WaitKind::Routine && ws.routine == id) Resume(w.id);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompaction_) return;
    // remove_if keeps the order of the survivors, which Find depends on.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
    needsCompaction_ = false;
}

bool RoutineScheduler::Ready(const Entry& e, uint64_t frame, double time, double unscaledTime) const {
    const Routine::WaitState& w = e.handle.promise().wait;
    // A wait begun in frame 12 is first tested in frame 13. This also keeps a routine resumed
    // earlier in a pass from running again in it.
    if (frame <= w.frame) return false;
    switch (w.kind) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::Frame: return true;
        // The small margin absorbs rounding: 10.4999999995 already satisfies 10.5.
        case Routine::WaitKind::Seconds: return time + 1e-9 >= w.until;
        case Routine::WaitKind::RealSeconds: return unscaledTime + 1e-9 >= w.until;
        case Routine::WaitKind::Predicate:
            if (w.waitable) return w.waitableDone(w.waitable);
            // For WaitWhile invert is true, so a predicate returning true gives false and the wait
            // goes on.
            return (*w.predicate)() != w.invert;
        // Finish normally resumes such a waiter; this catches a handle that was empty or had
        // already ended when the wait began.
        case Routine::WaitKind::Routine: return !IsRunning(w.routine);
    }
    return false;
}

void RoutineScheduler::ResumeReady(uint64_t frame, double time, double unscaledTime) {
    ++passDepth_;
    // Routines started during this pass already ran their first step; they wait for a later frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.running || !e.handle) continue;
        bool ready = false;
        try {
            ready = Ready(e, frame, time, unscaledTime);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Routine wait condition failed: ") + ex.what(), e.owner);
            // A condition that throws ends its routine, so the error is not logged again each
            // frame, and routines waiting for it go on.
            Finish(e);
            continue;
        }
        if (ready) Resume(e.id);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

}  // namespace engine

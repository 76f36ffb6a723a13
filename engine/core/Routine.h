#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;

// Identifies a started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool IsRunning() const;
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

// Awaitables a routine may co_await.
struct NextFrame {};  // resume on the next frame
struct WaitForSeconds {
    float seconds;  // resume once this much scaled time has passed (0: next frame)
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};  // checked once per frame, from the next frame on
struct WaitWhile {
    std::function<bool()> predicate;
};

// Anything with IsDone() (a scene operation, a tween) can be awaited.
template <class T>
concept Waitable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

// A resumable routine owned by a component. Returned by a coroutine function; hand it to
// Component::StartRoutine, or co_await it inside another routine to run it to its end.
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

    enum class WaitKind : uint8_t { None, Frame, Seconds, RealSeconds, Predicate, Routine };

    struct WaitState {
        WaitKind kind = WaitKind::None;
        bool invert = false;  // WaitWhile
        uint64_t frame = 0;   // frame the wait began; never resumes within it
        double until = 0.0;   // for seconds
        const std::function<bool()>* predicate = nullptr;
        const void* waitable = nullptr;
        bool (*waitableDone)(const void*) = nullptr;
        uint64_t routine = 0;  // routine waited for
    };

    struct promise_type {
        WaitState wait;
        uint64_t id = 0;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Coroutine frames come from a pool so starting routines in steady play does not allocate.
        static void* operator new(std::size_t size);
        static void operator delete(void* pointer, std::size_t size) noexcept;

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(const WaitUntil& w);
        Suspend await_transform(const WaitWhile& w);
        Suspend await_transform(RoutineHandle other);

        // co_await on a nested routine: it starts at once, under the same owner, and this one
        // resumes when it ends (immediately when it ends within its first step).
        struct NestedAwaiter {
            promise_type* self;
            RoutineHandle child;
            bool await_ready() const noexcept;
            void await_suspend(coro::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        NestedAwaiter await_transform(Routine&& nested);

        template <Waitable T>
        Suspend await_transform(const T& waitable) {
            wait = {};
            wait.kind = WaitKind::Predicate;
            wait.waitable = &waitable;
            wait.waitableDone = [](const void* p) { return static_cast<const T*>(p)->IsDone(); };
            StampFrame();
            return {};
        }
        template <Waitable T>
        Suspend await_transform(const std::shared_ptr<T>& waitable) {
            return await_transform(*waitable);
        }

    private:
        void StampFrame();
    };

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine

#pragma once
#include <cassert>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity>
class InplaceFunction;

// A copyable callable like std::function, kept in `Capacity` bytes inside the object itself, so
// making, copying and calling one never allocates. A callable whose captures do not fit fails to
// compile. Empty when default-made or moved from; calling an empty one is an error.
template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    // The constraint keeps copies and moves of an InplaceFunction off this constructor.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InplaceFunction> &&
             std::is_copy_constructible_v<std::decay_t<F>> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
        InplaceFunction(F&& callable) {  // NOLINT(bugprone-forwarding-reference-overload)
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity, "InplaceFunction: the callable's captures exceed its capacity");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "InplaceFunction: the callable is over-aligned");
        ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(callable));
        ops_ = &kOpsFor<Stored>;
    }

    InplaceFunction(const InplaceFunction& other) : ops_(other.ops_) {
        if (ops_) ops_->copy(storage_, other.storage_);
    }
    InplaceFunction(InplaceFunction&& other) noexcept : ops_(std::exchange(other.ops_, nullptr)) {
        if (ops_) ops_->move(storage_, other.storage_);
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Reset();
            if (other.ops_) other.ops_->copy(storage_, other.storage_);
            ops_ = other.ops_;
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) other.ops_->move(storage_, other.storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        assert(ops_ && "InplaceFunction: called while empty");
        return ops_->invoke(storage_, std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void* callable, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* callable) noexcept;
    };

    template <class F>
    static constexpr Ops kOpsFor = {
        [](void* callable, Args&&... args) -> R {
            return std::invoke(*static_cast<F*>(callable), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) F(*static_cast<const F*>(from)); },
        [](void* to, void* from) noexcept {
            ::new (to) F(std::move(*static_cast<F*>(from)));
            static_cast<F*>(from)->~F();
        },
        [](void* callable) noexcept { static_cast<F*>(callable)->~F(); },
    };

    void Reset() noexcept {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

    // Calls through a const function may change the callable's own state, as with std::function.
    alignas(std::max_align_t) mutable std::byte storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine

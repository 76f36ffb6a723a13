#pragma once
#include <cstddef>

#include "engine/core/BlockPool.h"

namespace engine {

// An allocator for objects made one at a time, such as std::allocate_shared's object and counts:
// its blocks come from the BlockPool, so making and dropping such objects in steady play does
// not allocate. Main thread only.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Take(n * sizeof(T))); }
    void deallocate(T* pointer, std::size_t n) noexcept { BlockPool::Give(pointer, n * sizeof(T)); }

    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
        return true;
    }

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "PoolAllocator: over-aligned type");
};

}  // namespace engine

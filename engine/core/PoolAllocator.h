#pragma once
#include <algorithm>
#include <cstddef>
#include <new>

namespace engine {

namespace pool_detail {
struct FreeBlock {
    FreeBlock* next;
};
// Blocks of one size, freed and waiting for reuse. Kept for the program's life.
template <std::size_t Size>
inline FreeBlock* freeBlocks = nullptr;
}  // namespace pool_detail

// An allocator for objects made one at a time, such as std::allocate_shared's object and counts:
// a freed block goes to a free list of its size and the next object of that size reuses it, so
// making and dropping such objects in steady play does not allocate. Main thread only.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        pool_detail::FreeBlock*& head = pool_detail::freeBlocks<kBlockSize>;
        if (!head) return static_cast<T*>(::operator new(kBlockSize));
        pool_detail::FreeBlock* block = head;
        head = block->next;
        return reinterpret_cast<T*>(block);
    }

    void deallocate(T* pointer, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(pointer);
            return;
        }
        auto* block = reinterpret_cast<pool_detail::FreeBlock*>(pointer);
        block->next = pool_detail::freeBlocks<kBlockSize>;
        pool_detail::freeBlocks<kBlockSize> = block;
    }

    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
        return true;
    }

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "PoolAllocator: over-aligned type");
    static constexpr std::size_t kBlockSize = std::max(sizeof(T), sizeof(pool_detail::FreeBlock));
};

}  // namespace engine

#pragma once
#include <cstddef>

namespace engine {

// Recycled blocks for objects made and dropped in steady play (coroutine frames, routine items
// made with PoolAllocator, scene objects and their components): a freed block goes to the free
// list of its size class (64-byte steps up to 4 KiB) and the next request of that class reuses
// it, so once warm they do not allocate. New blocks of a class are cut in a row from slabs of up
// to 256 KiB, so objects made one after another stay together in memory. Larger blocks go
// straight to the system allocator. Freed blocks are kept for the program's life. Main thread
// only.
class BlockPool {
public:
    static void* Take(std::size_t size);
    // Hands back a block from Take, with the size it was taken with.
    static void Give(void* block, std::size_t size) noexcept;
};

}  // namespace engine

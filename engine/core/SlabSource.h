#pragma once
#include <cstddef>

namespace engine {

// Memory for the slabs that pools cut their blocks from. Slabs are cut in turn from 2 MiB
// regions aligned to 2 MiB, which the system may back with huge pages, so a walk over many
// pooled objects misses the address translation cache far less than over objects spread through
// the heap. A slab is 64-byte aligned when `bytes` of every earlier slab was a multiple of 64.
// Slabs are kept for the program's life. Main thread only.
class SlabSource {
public:
    // A slab of `bytes` (at most 2 MiB).
    static void* Take(std::size_t bytes);
};

}  // namespace engine

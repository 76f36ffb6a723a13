#include "engine/core/SlabSource.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {
namespace {
constexpr std::size_t kRegion = 2 * 1024 * 1024;

struct Region {
    char* next = nullptr;
    std::size_t left = 0;  // bytes of the region not handed out yet
};
}  // namespace

void* SlabSource::Take(std::size_t bytes) {
    static Region region;
    if (bytes > kRegion) throw std::bad_alloc();
    if (bytes > region.left) {
        // What is left of the last region is not used: at most the largest slab of a pool.
        region.next = static_cast<char*>(std::aligned_alloc(kRegion, kRegion));
        if (!region.next) throw std::bad_alloc();
        region.left = kRegion;
#if defined(__linux__)
        madvise(region.next, kRegion, MADV_HUGEPAGE);  // a hint: without huge pages it works as well
#endif
    }
    char* slab = region.next;
    region.next += bytes;
    region.left -= bytes;
    return slab;
}

}  // namespace engine

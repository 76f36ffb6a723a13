#include "engine/physics/BulletAllocator.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/SlabSource.h"

namespace engine {
namespace {

// Each block starts with a header naming its size class; the payload stays 16-byte aligned.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 128;  // pooled up to 2 KiB; larger blocks go straight to malloc
// An empty size class is refilled with a slab of this many bytes (at least kMinSlabBlocks
// blocks) taken at once from the SlabSource (which keeps Bullet's objects together), so the rare moment that needs more blocks than ever before (a crash
// among many pieces) seldom reaches the system allocator.
constexpr std::size_t kSlabBytes = 16 * 1024;
constexpr std::size_t kMinSlabBlocks = 8;

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses> freeLists{};
long long systemAllocations = 0;

// Puts a slab of blocks of class `cls` on its free list. Slabs are kept for the whole run.
void Refill(std::size_t cls) {
    const std::size_t blockBytes = kHeader + cls * kGranule;
    const std::size_t blocks = std::max(kMinSlabBlocks, kSlabBytes / blockBytes);
    ++systemAllocations;
    // Whole cache lines, so the slabs of other pools cut after it stay line-aligned.
    auto* slab = static_cast<char*>(SlabSource::Take((blocks * blockBytes + 63) / 64 * 64));
    for (std::size_t i = blocks; i-- > 0;) {
        auto* freed = reinterpret_cast<FreeBlock*>(slab + i * blockBytes);
        freed->next = freeLists[cls];
        freeLists[cls] = freed;
    }
}

void* Allocate(std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    void* block = nullptr;
    if (cls < kClasses) {
        if (!freeLists[cls]) Refill(cls);
        FreeBlock* reused = freeLists[cls];
        freeLists[cls] = reused->next;
        block = reused;
    } else {
        ++systemAllocations;
        block = std::malloc(kHeader + size);
        if (!block) throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = cls;
    return static_cast<char*>(block) + kHeader;
}

void Release(void* payload) {
    if (!payload) return;
    void* block = static_cast<char*>(payload) - kHeader;
    const std::size_t cls = *static_cast<std::size_t*>(block);
    if (cls >= kClasses) {
        std::free(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeLists[cls];
    freeLists[cls] = freed;
}

// Installed before main, so every Bullet allocation of the run goes through the pool.
[[maybe_unused]] const bool installed = (btAlignedAllocSetCustom(Allocate, Release), true);

}  // namespace

long long BulletAllocator::SystemAllocations() { return systemAllocations; }

}  // namespace engine

#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <new>

#include "engine/core/SlabSource.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // pooled up to 4 KiB
// A class's first slab holds 4 KiB; each next one twice the last, up to 256 KiB.
constexpr std::size_t kFirstSlab = 4096;
constexpr std::size_t kLargestSlab = 256 * 1024;

// Lives inside the freed block itself, so the lists need no memory of their own.
struct FreeNode {
    FreeNode* next;
};

// A size class: its recycled blocks, and what is left of the slab new blocks are cut from.
struct SizeClass {
    FreeNode* free = nullptr;
    char* slab = nullptr;
    std::size_t left = 0;  // bytes of the slab not handed out yet
    std::size_t slabSize = 0;
};

// Built on first use, so blocks taken before main (static objects) find it ready.
std::array<SizeClass, kClasses>& Classes() {
    static std::array<SizeClass, kClasses> classes{};
    return classes;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

// Freed blocks are poisoned past their free-list link, so the address checker still reports a
// use after free of a pooled object.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeNode), size - sizeof(FreeNode));
#endif
}
void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}
}  // namespace

void* BlockPool::Take(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    const std::size_t blockSize = std::max<std::size_t>(cls, 1) * kGranule;
    SizeClass& c = Classes()[cls];
    if (c.free) {
        FreeNode* node = c.free;
        Unpoison(node, blockSize);
        c.free = node->next;
        // The list runs through blocks freed long ago (a level's objects): the next one is
        // fetched now, so the next request does not wait for it.
        if (c.free) __builtin_prefetch(c.free);
        return node;
    }
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(blockSize);  // a block of its own, with the checker's guard zones around it
#endif
    // New blocks of a class are cut one after another from its slab, so objects made in a row
    // (a level's transforms) lie in a row in memory and a walk over them streams.
    if (c.left < blockSize) {
        c.slabSize = std::clamp(2 * c.slabSize, kFirstSlab, kLargestSlab);
        const std::size_t bytes = std::max(c.slabSize / blockSize, std::size_t{1}) * blockSize;
        c.slab = static_cast<char*>(SlabSource::Take(bytes));
        c.left = bytes;
    }
    void* block = c.slab;
    c.slab += blockSize;
    c.left -= blockSize;
    return block;
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = Classes()[cls];
    FreeNode* node = static_cast<FreeNode*>(block);
    node->next = c.free;
    c.free = node;
    Poison(node, std::max<std::size_t>(cls, 1) * kGranule);
}

}  // namespace engine

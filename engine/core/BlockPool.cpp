#include "engine/core/BlockPool.h"

#include <array>
#include <new>

namespace engine {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // pooled up to 4 KiB

struct FreeNode {
    FreeNode* next;
};

// Built on first use, so blocks taken before main (static objects) find it ready.
std::array<FreeNode*, kClasses>& FreeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }
}  // namespace

void* BlockPool::Take(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    FreeNode*& head = FreeLists()[cls];
    if (head) {
        FreeNode* node = head;
        head = node->next;
        return node;
    }
    return ::operator new(cls* kGranule);
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ::operator delete(block);
        return;
    }
    FreeNode* node = static_cast<FreeNode*>(block);
    node->next = FreeLists()[cls];
    FreeLists()[cls] = node;
}

}  // namespace engine

#pragma once
// Counts heap allocations of the whole program. Include from exactly one source file of a
// benchmark program: it replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> gAllocationCount{0};

// The replacements pair malloc with free; inlined, g++ cannot see that and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

__attribute__((noinline)) void* operator new(std::size_t size) {
    gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

/*
 * Checks that PoolAllocator hands a freed block to the next shared object, and not before the last
 * weak reference is gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/PoolAllocator.h"

namespace {

struct Item {
    double payload[12];
};

TEST(PoolAllocatorTest, SharedObjectsReuseTheBlockOfOneDroppedOnceItsLastWeakReferenceGoes) {
    const engine::PoolAllocator<Item> pool;
    // The temporary pointer dies with this statement and frees its block; only the address is
    // kept, for comparison.
    const Item* dropped = std::allocate_shared<Item>(pool).get();
    auto reused = std::allocate_shared<Item>(pool);
    EXPECT_EQ(reused.get(), dropped);

    auto watched = std::allocate_shared<Item>(pool);
    const Item* watchedBlock = watched.get();
    // allocate_shared keeps object and counts in one block, so this holds the memory even after
    // the object is destroyed.
    std::weak_ptr<Item> watcher = watched;
    watched.reset();
    auto other = std::allocate_shared<Item>(pool);
    EXPECT_NE(other.get(), watchedBlock) << "a weak reference still holds the block";
    watcher.reset();
    EXPECT_EQ(std::allocate_shared<Item>(pool).get(), watchedBlock);
}

}  // namespace

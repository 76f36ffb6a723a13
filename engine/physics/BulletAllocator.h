#pragma once

namespace engine {

// Bullet allocates through this recycling pool (installed at start-up): freed blocks are kept
// by size and handed out again, so a world in steady play never reaches the system allocator,
// even when Bullet's broadphase tree reallocates a node as objects move. A size class that runs
// dry takes a slab of blocks at once, so even a moment that needs more than ever before seldom
// does.
class BulletAllocator {
public:
    // Blocks the pool has taken from the system allocator so far.
    static long long SystemAllocations();
};

}  // namespace engine

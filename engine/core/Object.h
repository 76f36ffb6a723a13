#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Base of everything a scene holds (scene objects and components). Each live object has an
// integer id unique within the run and a slot in a process-wide table, so weak references
// (Ref<T>) can tell in O(1) whether their target is still alive.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Scene objects and components come from the BlockPool: those made in a row (a level's load)
    // lie in a row in memory, so a frame's walk over them streams instead of missing the cache.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    int InstanceId() const { return id_; }
    // "Name#id", used for log context.
    virtual std::string DebugName() const;

    // Weak-reference plumbing.
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // Inline: every weak-reference read goes through here.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot >= slotCount_) return nullptr;
        const SlotEntry& e = slots_[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    static size_t LiveCount();

protected:
    Object();

private:
    struct SlotEntry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // The table's storage, republished whenever it grows (slot 0 is the null slot).
    static inline SlotEntry* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;
    friend struct SlotTable;

    uint32_t slot_;
    uint32_t generation_;
    int id_;
};

}  // namespace engine

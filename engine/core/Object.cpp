/*
 * Gives each Object a slot, a generation and an id as it is built, and takes the slot back as it
 * is destroyed. Freed slots are reused, while ids only count up. Publish copies the table's
 * address and size into Object, where Resolve reads them.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/BlockPool.h"

namespace engine {
struct SlotTable {
    std::vector<Object::SlotEntry> slots;
    std::vector<uint32_t> freeSlots;
    int nextId = 1;
    size_t live = 0;

    SlotTable() {
        slots.emplace_back();  // slot 0 never holds an object
        Publish();
    }
    void Publish() {
        Object::slots_ = slots.data();
        Object::slotCount_ = static_cast<uint32_t>(slots.size());
    }
};

namespace {
SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

void* Object::operator new(std::size_t size) { return BlockPool::Take(size); }

void Object::operator delete(void* block, std::size_t size) noexcept { BlockPool::Give(block, size); }

Object::Object() {
    SlotTable& t = Table();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        // Growing may move the storage, so the copied pointer must be renewed before a slot is
        // resolved.
        t.Publish();
    }
    t.slots[slot_].object = this;
    generation_ = t.slots[slot_].generation;
    id_ = t.nextId++;
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    SlotEntry& e = t.slots[slot_];
    e.object = nullptr;
    // Turns old references stale before the slot is reused: one holding slot 5, generation 1 reads
    // null once the entry is at 2, even with a new object there.
    ++e.generation;
    t.freeSlots.push_back(slot_);
    --t.live;
}

std::string Object::DebugName() const { return "Object#" + std::to_string(id_); }

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine

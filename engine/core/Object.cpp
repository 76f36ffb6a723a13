#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct SlotEntry {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<SlotEntry> slots{SlotEntry{}};  // slot 0 is the null slot
    std::vector<uint32_t> freeSlots;
    int nextId = 1;
    size_t live = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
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
    ++e.generation;
    t.freeSlots.push_back(slot_);
    --t.live;
}

std::string Object::DebugName() const { return "Object#" + std::to_string(id_); }

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    const SlotTable& t = Table();
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const SlotEntry& e = t.slots[slot];
    return e.generation == generation ? e.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine

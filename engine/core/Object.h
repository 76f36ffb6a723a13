#pragma once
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

    int InstanceId() const { return id_; }
    // "Name#id", used for log context.
    virtual std::string DebugName() const;

    // Weak-reference plumbing.
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    static Object* Resolve(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

protected:
    Object();

private:
    uint32_t slot_;
    uint32_t generation_;
    int id_;
};

}  // namespace engine

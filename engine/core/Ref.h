/*
 * Pairs a typed pointer with the slot and generation its target had when Reset took it, and checks
 * that pair against Object's table on each read. It does not own the target.
 */
#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to a scene object or component: reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    // The pointer is kept beside the slot because Resolve yields a plain Object*, which would need
    // a cast back to T.
    T* Get() const { return Object::Resolve(slot_, generation_) ? pointer_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    void Reset(T* target = nullptr) {
        if (target) {
            const Object* o = static_cast<const Object*>(target);
            slot_ = o->Slot();
            generation_ = o->Generation();
            pointer_ = target;
        } else {
            // Slot 0 never holds an object, so this pair resolves to null.
            slot_ = 0;
            generation_ = 0;
            pointer_ = nullptr;
        }
    }

    // Compares present targets: references to two different dead objects are equal, and both equal
    // null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    T* pointer_ = nullptr;
};

}  // namespace engine

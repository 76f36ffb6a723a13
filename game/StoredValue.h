#pragma once
#include "engine/core/Event.h"

// A value of the persistent record. Changing it asks SaveLoadSystem for a (throttled) save and
// then raises OnValueChanged with the new value; setting the value it already has does nothing.
template <class T>
class StoredValue {
public:
    StoredValue() = default;
    explicit StoredValue(T initial) : value(initial) {}

    const T& Value() const { return value; }
    void SetValue(const T& v);
    // Puts a value read from storage in place, without a save request or a notice.
    void Restore(const T& v) { value = v; }

    engine::Event<T> OnValueChanged;

private:
    T value{};
};

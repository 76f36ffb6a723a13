/*
 * Stores a change before requesting the save and raising the notice; only int and bool are
 * instantiated here.
 */
#include "game/StoredValue.h"

#include "game/SaveLoadSystem.h"

template <class T>
void StoredValue<T>::SetValue(const T& v) {
    if (value == v) return;
    value = v;
    if (SaveLoadSystem* system = SaveLoadSystem::Instance()) system->Save();
    OnValueChanged.Raise(v);
}

template class StoredValue<int>;
template class StoredValue<bool>;

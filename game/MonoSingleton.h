#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

// Base of the scene-wide managers. The first instance created registers itself; duplicates keep
// running as ordinary components and are never registered. A destroyed instance reads as absent.
template <class T>
class MonoSingleton : public engine::Component {
public:
    // The registered live instance, or null (with an information line naming the type).
    static T* Instance() {
        if (T* instance = _instance.Get()) return instance;
        engine::Log::Info(FullTypeName() + " MonoSingletons is null");
        return nullptr;
    }

    // Subclasses that override the creation hook call this first.
    void Awake() override {
        if (!_instance) _instance = static_cast<T*>(this);
    }

private:
    static std::string FullTypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }

    static inline engine::Ref<T> _instance;
};

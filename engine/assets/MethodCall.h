#pragma once
#include <string>

#include "engine/assets/FieldTraits.h"
#include "engine/core/Ref.h"

namespace engine {

struct MethodInfo;
struct ComponentType;

// A call of a named method on a component of another object, set in content:
//   {"target": "boss", "method": "GameManager.BossFight"}
//   {"target": "manager", "method": "GameManager.PlatformColorSwap", "argument": "platform3"}
// The method is one its type lists with ENGINE_METHODS. A method that takes a component gets
// the first component of that type on the `argument` object. A call whose target is gone does
// nothing.
struct MethodCall {
    Ref<SceneObject> target;
    Ref<SceneObject> argument;  // null for methods without a parameter
    const ComponentType* type = nullptr;
    const MethodInfo* method = nullptr;

    // Calls the method on the target's first component of the type.
    void Invoke() const;
};

template <>
struct FieldTraits<MethodCall> {
    static void Read(const Json& j, MethodCall& v, LoadContext& ctx);
    static void Remap(MethodCall& v, const RemapTable& map) {
        FieldTraits<Ref<SceneObject>>::Remap(v.target, map);
        FieldTraits<Ref<SceneObject>>::Remap(v.argument, map);
    }
};

}  // namespace engine

#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/assets/FieldTraits.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// A click listener written in content: a component of a scene object and one of the methods its
// type makes available to content, called with no arguments.
//   {"object": "settings", "component": "SettingsUI", "method": "OnClickOnSettings"}
struct ClickBinding {
    using Method = void (*)(Component&);

    Ref<Component> target;
    Method method = nullptr;

    // Calls the method when the target is still alive.
    void Invoke() const;
};

// The methods each component type makes available to click bindings, by name.
class ClickMethods {
public:
    static bool Register(const std::type_info& type, std::string name, ClickBinding::Method method);
    // Null when the type has no method of that name.
    static ClickBinding::Method Find(const std::type_info& type, std::string_view name);
};

template <>
struct FieldTraits<ClickBinding> {
    static void Read(const Json& j, ClickBinding& v, LoadContext& ctx);
    static void Remap(ClickBinding& v, const RemapTable& map);
};

}  // namespace engine

// In a component's source file (inside its namespace): lets content bind button clicks to
// Type::Method(), a public member taking no arguments.
#define ENGINE_CLICK_METHOD(Type, Method)                                                       \
    [[maybe_unused]] static const bool engineClick_##Type##_##Method = ::engine::ClickMethods::Register( \
        typeid(Type), #Method, [](::engine::Component& c) { static_cast<Type&>(c).Method(); })

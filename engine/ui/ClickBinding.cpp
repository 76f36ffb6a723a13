/*
 * Turns a click binding written in JSON into a component reference and a plain function pointer,
 * so a click needs no lookup by name. Register fills one table keyed by component type and method
 * name, Read searches it while content loads, and Invoke calls the stored pointer on the target.
 */
#include "engine/ui/ClickBinding.h"

#include <map>
#include <typeindex>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
using MethodTable = std::map<std::pair<std::type_index, std::string>, ClickBinding::Method, std::less<>>;
// The function-local static is built on first use, so registrations run by static initialisers in
// other source files find it ready in whatever order they run.
MethodTable& Methods() {
    static MethodTable table;
    return table;
}

std::string ReadMember(const Json& j, const char* key, LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) ctx.Fail(std::string("a click binding needs a string '") + key + "'");
    return it->get<std::string>();
}
}  // namespace

void ClickBinding::Invoke() const {
    if (Component* c = target.Get(); c && method) method(*c);
}

bool ClickMethods::Register(const std::type_info& type, std::string name, ClickBinding::Method method) {
    // Registering the same type and name again replaces the earlier method.
    Methods()[{std::type_index(type), std::move(name)}] = method;
    return true;
}

ClickBinding::Method ClickMethods::Find(const std::type_info& type, std::string_view name) {
    auto it = Methods().find(std::pair{std::type_index(type), std::string(name)});
    return it == Methods().end() ? nullptr : it->second;
}

void FieldTraits<ClickBinding>::Read(const Json& j, ClickBinding& v, LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected a click binding {\"object\": id, \"component\": type, \"method\": name}, got " + j.dump());
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "object" && it.key() != "component" && it.key() != "method")
            ctx.Fail("unknown click binding member '" + it.key() + "'");
    SceneObject& object = ctx.ResolveObject(ReadMember(j, "object", ctx));
    const std::string typeName = ReadMember(j, "component", ctx);
    const std::string methodName = ReadMember(j, "method", ctx);
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) ctx.Fail("unknown component type '" + typeName + "'");
    Component* target = nullptr;
    for (size_t i = 0; i < object.ComponentCount() && !target; ++i)
        if (typeid(object.ComponentAt(i)) == *type->info) target = &object.ComponentAt(i);
    if (!target) ctx.Fail("object '" + object.Name() + "' has no " + typeName);
    ClickBinding::Method method = ClickMethods::Find(*type->info, methodName);
    if (!method) ctx.Fail(typeName + " has no method '" + methodName + "' for click bindings");
    v.target.Reset(target);
    v.method = method;
}

void FieldTraits<ClickBinding>::Remap(ClickBinding& v, const RemapTable& map) { FieldTraits<Ref<Component>>::Remap(v.target, map); }

}  // namespace engine

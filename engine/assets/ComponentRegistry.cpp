/*
 * Keeps the table of component types that content can name, and finds their fields, methods and
 * instances. Register builds a ComponentType from a class and passes it to Add, which stores it
 * and indexes it by name and by C++ type. Loading code can then go from a name to a factory, or
 * from a live component back to its description.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/core/ComponentNames.h"
#include "engine/core/Log.h"

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// Every component can be switched on and off by name, as a designer's binding often needs.
const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
    // The type's own methods are searched first, so a type that lists its own "Enable" or
    // "Disable" replaces the shared one.
    for (const MethodInfo& m : methods)
        if (m.name == method) return &m;
    static const MethodInfo kShared[] = {
        {"Enable", nullptr, nullptr, [](Component& c, SceneObject*) { c.SetEnabled(true); }},
        {"Disable", nullptr, nullptr, [](Component& c, SceneObject*) { c.SetEnabled(false); }}};
    for (const MethodInfo& m : kShared)
        if (m.name == method) return &m;
    return nullptr;
}

void LogMissingMethodArgument(const Component& c, const char* method) {
    Log::Warning(std::string(c.TypeName()) + "." + method + " was not called: the object passed to it is gone", &c);
}

Component* ComponentType::AddTo(SceneObject& object) const { return object.Attach(create(), hooks, *info); }

Component* ComponentType::FirstOn(const SceneObject& object) const {
    // The typeid comparison is exact: a component of a class derived from this type is passed
    // over.
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (Component& c = object.ComponentAt(i); typeid(c) == *info) return &c;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Constructed on the first call, so registrations made by static initialisers in different
    // source files work in whatever order they run.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentType type) {
    // The first registration of a name stays in force; a second one is logged and dropped.
    if (byName_.count(type.name)) {
        Log::Error("Component type '" + type.name + "' is registered twice");
        return;
    }
    ComponentNames::Set(*type.info, type.name);
    // The maps hold plain pointers to the heap object, which stay valid when types_ grows. From
    // here on use `owned`, because `type` has been moved from.
    auto owned = std::make_unique<ComponentType>(std::move(type));
    byName_[owned->name] = owned.get();
    byType_.emplace(std::type_index(*owned->info), owned.get());
    types_.push_back(std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

// typeid of the reference gives the component's run-time class. Base classes are not tried, so an
// unregistered class gives null.
const ComponentType* ComponentRegistry::TypeOf(const Component& component) const { return Find(typeid(component)); }

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : types_) names.push_back(t->name);
    return names;
}

}  // namespace engine

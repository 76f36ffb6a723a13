#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/FieldTraits.h"
#include "engine/core/Component.h"
#include "engine/core/ForEachMacro.h"

namespace engine {

// One designer field of a component type: how to read it from content and copy it.
struct FieldInfo {
    std::string name;
    std::function<void(const Json&, Component&, LoadContext&)> read;
    std::function<void(const Component&, Component&, const RemapTable&)> copy;
};

// A method of a component type that content can name (button clicks, cues, triggers, clip
// events). It takes no argument, or one component, passed from an object that the call names.
struct MethodInfo {
    std::string name;
    const std::type_info* argument = nullptr;                // the parameter's component type; null for none
    bool (*accepts)(const SceneObject& argument) = nullptr;  // whether an object can be passed
    std::function<void(Component&, SceneObject* argument)> call;
};

template <class T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& fields) : fields_(fields) {}
    template <class C, class F>
    FieldList& Add(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        fields_.push_back(FieldInfo{name,
                                    [member](const Json& j, Component& c, LoadContext& ctx) {
                                        FieldTraits<F>::Read(j, static_cast<T&>(c).*member, ctx);
                                    },
                                    [member](const Component& from, Component& to, const RemapTable& map) {
                                        CopyField(static_cast<const T&>(from).*member, static_cast<T&>(to).*member,
                                                  map);
                                    }});
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

void LogMissingMethodArgument(const Component& c, const char* method);

template <class T>
class MethodList {
public:
    explicit MethodList(std::vector<MethodInfo>& methods) : methods_(methods) {}
    template <class C>
    MethodList& Add(const char* name, void (C::*member)()) {
        static_assert(std::is_base_of_v<C, T>);
        methods_.push_back(MethodInfo{name, nullptr, nullptr,
                                      [member](Component& c, SceneObject*) { (static_cast<T&>(c).*member)(); }});
        return *this;
    }
    // A method taking a component: the argument object's first component of that type is passed.
    template <class C, class A>
    MethodList& Add(const char* name, void (C::*member)(A*)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Component, A>);
        methods_.push_back(MethodInfo{name, &typeid(A),
                                      [](const SceneObject& o) { return o.GetComponent<A>() != nullptr; },
                                      [member, name](Component& c, SceneObject* argument) {
                                          A* a = argument ? argument->GetComponent<A>() : nullptr;
                                          if (!a) return LogMissingMethodArgument(c, name);
                                          (static_cast<T&>(c).*member)(a);
                                      }});
        return *this;
    }
    // A static operation of the type, called through any of its components.
    MethodList& Add(const char* name, void (*function)()) {
        methods_.push_back(MethodInfo{name, nullptr, nullptr, [function](Component&, SceneObject*) { function(); }});
        return *this;
    }

private:
    std::vector<MethodInfo>& methods_;
};

struct ComponentType {
    std::string name;
    const std::type_info* info;
    uint8_t hooks;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const;
    // A listed method, or one every component has: "Enable" and "Disable" (its enabled flag).
    const MethodInfo* FindMethod(std::string_view method) const;
    // A new, default-constructed component of this type on `object`.
    Component* AddTo(SceneObject& object) const;
    // The first component of exactly this type on `object`, or null.
    Component* FirstOn(const SceneObject& object) const;
};

// Type name -> factory and fields, for every component that content files can name. Each module
// registers its types in one function of its own (Register...Module, in the <Name>Module.h of its
// folder); a program calls those of the modules it links once, before its first runtime.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    bool Register(const char* name) {
        ComponentType type{
            name, &typeid(T), Component::HooksOf<T>(), [] { return std::unique_ptr<Component>(new T()); }, {}, {}};
        if constexpr (requires(FieldList<T> & list) { T::DescribeFields(list); }) {
            FieldList<T> list(type.fields);
            T::DescribeFields(list);
        }
        if constexpr (requires(MethodList<T> & list) { T::DescribeMethods(list); }) {
            MethodList<T> list(type.methods);
            T::DescribeMethods(list);
        }
        Add(std::move(type));
        return true;
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const;
    // The registered type of a component (its most derived registered type), or null.
    const ComponentType* TypeOf(const Component& component) const;
    std::vector<std::string> Names() const;

private:
    void Add(ComponentType type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine

#define ENGINE_MEMBER_ENTRY(Type, member) list.Add(#member, &Type::member);

// Declares `static void Describe(List&)`, adding each named member of Type to the list after
// whatever `Before` adds (nothing, or a base type's description).
#define ENGINE_DESCRIBE_MEMBERS(Describe, Before, Type, ...) \
public: \
    template <class List> \
    static void Describe(List& list) { \
        Before ENGINE_FOR_EACH(ENGINE_MEMBER_ENTRY, Type, __VA_ARGS__) \
    }

// Inside a component class: lists its designer fields (named in content as the members are).
//   ENGINE_FIELDS(PlayerMovement, ForwardSpeed, SideSpeed)
#define ENGINE_FIELDS(Type, ...) ENGINE_DESCRIBE_MEMBERS(DescribeFields, , Type, __VA_ARGS__)

// As ENGINE_FIELDS, for a type that adds fields to those of its base.
#define ENGINE_FIELDS_EXTEND(Type, Base, ...) \
    ENGINE_DESCRIBE_MEMBERS(DescribeFields, Base::DescribeFields(list);, Type, __VA_ARGS__)

// Inside a component class: lists the methods that content may call by name (button clicks,
// cues, triggers, clip events). Each takes no argument or one component pointer; static
// operations are allowed.
//   ENGINE_METHODS(PlayerAttack, OnePunch, FadeOut, ResetTime)
#define ENGINE_METHODS(Type, ...) ENGINE_DESCRIBE_MEMBERS(DescribeMethods, , Type, __VA_ARGS__)

// For a program's own component types (a test's fixtures), in a source file of the program
// itself: makes the type known to content files by its name when the program starts. A module's
// types are registered by its Register...Module function instead, since a static library leaves
// out a source file nothing calls into.
#define ENGINE_REGISTER_COMPONENT(Type) \
    [[maybe_unused]] static const bool engineRegistered_##Type = \
        ::engine::ComponentRegistry::Instance().Register<Type>(#Type)

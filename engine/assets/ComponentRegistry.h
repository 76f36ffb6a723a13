#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/FieldTraits.h"
#include "engine/assets/ForEachMacro.h"
#include "engine/core/Component.h"

namespace engine {

// One designer field of a component type: how to read it from content and copy it.
struct FieldInfo {
    std::string name;
    std::function<void(const Json&, Component&, LoadContext&)> read;
    std::function<void(const Component&, Component&, const RemapTable&)> copy;
};

template <class T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& fields) : fields_(fields) {}
    template <class C, class F>
    FieldList& Add(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        fields_.push_back(FieldInfo{
            name,
            [member](const Json& j, Component& c, LoadContext& ctx) {
                FieldTraits<F>::Read(j, static_cast<T&>(c).*member, ctx);
            },
            [member](const Component& from, Component& to, const RemapTable& map) {
                CopyField(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
            }});
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

struct ComponentType {
    std::string name;
    const std::type_info* info;
    uint8_t hooks;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view field) const;
    // A new, default-constructed component of this type on `object`.
    Component* AddTo(SceneObject& object) const;
};

// Type name -> factory and fields, for every component that content files can name.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    bool Register(const char* name) {
        ComponentType type{name, &typeid(T), Component::HooksOf<T>(),
                           [] { return std::unique_ptr<Component>(new T()); }, {}};
        if constexpr (requires(FieldList<T>& list) { T::DescribeFields(list); }) {
            FieldList<T> list(type.fields);
            T::DescribeFields(list);
        }
        Add(std::move(type));
        return true;
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const;
    std::vector<std::string> Names() const;

private:
    void Add(ComponentType type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine

#define ENGINE_FIELD_ENTRY(Type, field) list.Add(#field, &Type::field);

// Inside a component class: lists its designer fields (named in content as the members are).
//   ENGINE_FIELDS(PlayerMovement, ForwardSpeed, SideSpeed)
#define ENGINE_FIELDS(Type, ...)                       \
public:                                                \
    template <class List>                              \
    static void DescribeFields(List& list) {           \
        ENGINE_FOR_EACH(ENGINE_FIELD_ENTRY, Type, __VA_ARGS__) \
    }

// As ENGINE_FIELDS, for a type that adds fields to those of its base.
#define ENGINE_FIELDS_EXTEND(Type, Base, ...)          \
public:                                                \
    template <class List>                              \
    static void DescribeFields(List& list) {           \
        Base::DescribeFields(list);                    \
        ENGINE_FOR_EACH(ENGINE_FIELD_ENTRY, Type, __VA_ARGS__) \
    }

// In the component's source file: makes the type known to content files by its name.
#define ENGINE_REGISTER_COMPONENT(Type) \
    [[maybe_unused]] static const bool engineRegistered_##Type = ::engine::ComponentRegistry::Instance().Register<Type>(#Type)
// For types in a namespace: the content name is given explicitly.
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name, Tag) \
    [[maybe_unused]] static const bool engineRegistered_##Tag = ::engine::ComponentRegistry::Instance().Register<Type>(Name)

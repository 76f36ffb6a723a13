#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// The names component types go by in content and messages ("RigidBody"). The content module
// names each type it registers; an unnamed type goes by its compiler name.
class ComponentNames {
public:
    static void Set(const std::type_info& type, std::string name);
    static std::string_view Of(const std::type_info& type);
};

}  // namespace engine

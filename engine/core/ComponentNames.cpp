#include "engine/core/ComponentNames.h"

#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {
// Filled while the program starts (types register themselves), so it is built on first use.
std::unordered_map<std::type_index, std::string>& Names() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
}  // namespace

void ComponentNames::Set(const std::type_info& type, std::string name) {
    Names()[std::type_index(type)] = std::move(name);
}

std::string_view ComponentNames::Of(const std::type_info& type) {
    const auto& names = Names();
    auto it = names.find(std::type_index(type));
    return it != names.end() ? std::string_view(it->second) : std::string_view(type.name());
}

}  // namespace engine

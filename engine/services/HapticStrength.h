#pragma once
#include <array>

namespace engine {

enum class HapticStrength { Light, Medium, Heavy };

// Names of the strengths in content files ("Light", "Medium", "Heavy").
template <class E>
struct EnumNames;
template <>
struct EnumNames<HapticStrength> {
    static constexpr std::array names{"Light", "Medium", "Heavy"};
};

}  // namespace engine

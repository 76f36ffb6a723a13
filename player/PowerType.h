#pragma once
#include <array>
#include <cstdint>

// The two elemental powers. Their names, upper-cased, make the runner's title.
enum class PowerType : int32_t { Fire = 0, Water = 1 };

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<PowerType> {
    static constexpr std::array names{"Fire", "Water"};
};
}  // namespace engine

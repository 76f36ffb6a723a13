#pragma once

namespace engine {

// Names of an enum's values for content files. The module that owns an enum specialises this
// beside it:
//   template <> struct EnumNames<PowerType> { static constexpr std::array names{"Fire", "Water"}; };
// Content then writes the values by name (numbers are accepted too).
template <class E>
struct EnumNames;

}  // namespace engine

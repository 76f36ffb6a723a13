/*
 * Names nine text placements, three columns in each of three rows, with their spellings.
 */
#pragma once
#include <array>

#include "engine/assets/FieldTraits.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    // Keep the enumerators' order: index 4 is MiddleCenter in both lists.
    static constexpr std::array names{"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

}  // namespace engine

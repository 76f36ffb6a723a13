/*
 * Holds the text forms of the tween enumerations as compile-time arrays, picked by enum type
 * through template specialisation.
 */
#pragma once
#include <array>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"

namespace engine {

// Declared but not defined, so using an enum that has no specialisation fails to compile.
template <class E>
struct EnumNames;

// How the tween enumerations are written in content files.
template <>
struct EnumNames<Ease> {
    // The length is deduced from the list and the elements are const char*, so == between two
    // entries compares addresses, not text.
    static constexpr std::array names{
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
};

template <>
struct EnumNames<LoopType> {
    static constexpr std::array names{"Restart", "Yoyo", "Incremental"};
};

template <>
struct EnumNames<RotateMode> {
    static constexpr std::array names{"Fast", "FastBeyond360", "RelativeBlendable"};
};

}  // namespace engine

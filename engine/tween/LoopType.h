#pragma once
#include <array>

#include "engine/core/EnumNames.h"

namespace engine {

// How a looping tween repeats: Restart starts each loop over from the start value; Yoyo plays
// every second loop backwards (there and back); Incremental starts each loop where the previous
// one ended and applies the same change again.
enum class LoopType { Restart, Yoyo, Incremental };

// How the loop types are written in content files.
template <>
struct EnumNames<LoopType> {
    static constexpr std::array names{"Restart", "Yoyo", "Incremental"};
};

}  // namespace engine

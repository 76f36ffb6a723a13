#pragma once
#include <array>

#include "engine/core/EnumNames.h"

namespace engine {

// How an Euler rotation tween gets from its start angles to its goal.
//  Fast: the shortest way; each angle's change is wrapped into [-180, 180], and a change of
//        exactly 180 degrees keeps its sign (+90 to -90 about z passes through 0).
//  FastBeyond360: each angle moves from its start value to the goal value unwrapped, so the
//        change is goal - start and 360 is a whole turn.
//  RelativeBlendable: the goal is an amount to add (Euler degrees, unwrapped). The tween applies
//        only its own change since the previous frame, on top of whatever else rotates the
//        transform, so several such tweens (and other code) combine.
enum class RotateMode { Fast, FastBeyond360, RelativeBlendable };

// How the rotate modes are written in content files.
template <>
struct EnumNames<RotateMode> {
    static constexpr std::array names{"Fast", "FastBeyond360", "RelativeBlendable"};
};

}  // namespace engine

#pragma once
#include <array>

#include "engine/assets/FieldTraits.h"

namespace engine {

// How RigidBody::AddForce interprets its vector: a force (mass-dependent, per second), an
// acceleration (mass-independent, per second), an impulse (mass-dependent, at once) or a change
// of velocity (mass-independent, at once).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

template <>
struct EnumNames<ForceMode> {
    static constexpr std::array names{"Force", "Acceleration", "Impulse", "VelocityChange"};
};

}  // namespace engine

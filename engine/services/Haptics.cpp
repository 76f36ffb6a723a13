/*
 * Gates haptic taps by the enabled flag, counts those let through and hands them to the device, if
 * any.
 */
#include "engine/services/Haptics.h"

#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine {

Haptics& Haptics::Get() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Haptics needs a running engine");
    return runtime->GetSystem<Haptics>();
}

void Haptics::Play(HapticStrength strength) {
    if (!enabled_) return;
    // Counted before the device check, so taps count without one.
    ++counts_[static_cast<int>(strength)];
    if (device_) device_->Vibrate(strength);
}

}  // namespace engine

#pragma once
#include "engine/services/HapticsDevice.h"

namespace engine {

// Haptic taps as short pulses of the phone's vibration motor (navigator.vibrate), in the
// browser only. Light, medium and heavy taps last 10, 20 and 40 ms; where the browser or the
// device cannot vibrate, nothing happens.
class PageVibration final : public HapticsDevice {
public:
    void Vibrate(HapticStrength strength) override;
};

}  // namespace engine

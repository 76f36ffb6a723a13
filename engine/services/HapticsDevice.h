#pragma once
#include "engine/services/HapticStrength.h"

namespace engine {

// What makes a haptic tap felt: the phone's vibration motor in the browser
// (navigator.vibrate). Without one (the desktop) taps are only counted.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Vibrate(HapticStrength strength) = 0;
};

}  // namespace engine

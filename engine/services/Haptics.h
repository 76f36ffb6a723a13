#pragma once
#include <memory>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "engine/services/HapticStrength.h"
#include "engine/services/HapticsDevice.h"

namespace engine {

class Runtime;

// Haptic feedback with a global on/off flag that gates every tap; the flag is on at every
// launch. Taps that pass the flag are counted and go to the device, if one is set (the
// browser's vibration; the desktop has none).
class Haptics : public EngineSystem {
public:
    static constexpr int kFrameOrder = 1200;  // see EngineSystem
    explicit Haptics(Runtime&) {}

    // The facade of the current runtime.
    static Haptics& Get();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // A tap; nothing while the flag is off.
    void Play(HapticStrength strength);

    // Where taps are felt; null: nowhere.
    void SetDevice(std::unique_ptr<HapticsDevice> device) { device_ = std::move(device); }

    // Taps that reached the device, in total and of one strength.
    int PlayCount() const { return counts_[0] + counts_[1] + counts_[2]; }
    int PlayCount(HapticStrength strength) const { return counts_[static_cast<int>(strength)]; }

private:
    bool enabled_ = true;
    int counts_[3] = {0, 0, 0};
    std::unique_ptr<HapticsDevice> device_;
};

}  // namespace engine

#pragma once
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Runtime;

// Stand-in for a social SDK. Initialisation completes at the start of the next frame, as a real
// SDK's would complete later, and then calls every completion callback given so far.
class Social : public EngineSystem {
public:
    static constexpr int kFrameOrder = 1500;  // see EngineSystem
    explicit Social(Runtime&) {}

    // The service of the current runtime.
    static Social& Get();

    bool IsInitialized() const { return initialized_; }
    // Starts initialising; `onInitialized` runs once it is done (at once when it already is).
    void Initialize(std::function<void()> onInitialized);
    // Reports that the app was opened.
    void ActivateApp();
    int ActivationCount() const { return activations_; }

    void BeginFrame() override;

private:
    std::vector<std::function<void()>> pending_;
    bool initialized_ = false;
    int activations_ = 0;
};

}  // namespace engine

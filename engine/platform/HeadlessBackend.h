#pragma once
#include <functional>

namespace engine {

class Runtime;

// Runs frames back to back with a fixed frame time, so runs repeat exactly. Stops after
// `frames` frames (0: until the game asks to quit), or at an end signal (ProgramEnd.h).
// `beforeFrame`, when set, runs before each frame with the frame's number from 0 (to inject
// input). Returns the number of frames run.
class HeadlessBackend {
public:
    explicit HeadlessBackend(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}
    long Run(Runtime& runtime, long frames, const std::function<void(long frame)>& beforeFrame = {});

private:
    float frameSeconds_;
};

}  // namespace engine

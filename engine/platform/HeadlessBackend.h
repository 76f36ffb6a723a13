#pragma once

namespace engine {

class Runtime;

// Runs frames back to back with a fixed frame time, so runs repeat exactly. Stops after
// `frames` frames (0: until the game asks to quit). Returns the number of frames run.
class HeadlessBackend {
public:
    explicit HeadlessBackend(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}
    long Run(Runtime& runtime, long frames);

private:
    float frameSeconds_;
};

}  // namespace engine

#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Follows the steering finger on the runner. One finger steers at a time: the first to touch,
// and when it lifts while others stay down, the longest-held of them, measured from where it is
// then (no jump). With a mouse and no finger the pressed mouse is the finger.
//
// Two measures are kept. MouseDelta is the finger's movement during the last frame in raw
// screen pixels: the frame of a press only records where the finger went down, each held frame
// measures from the last sample, the release frame clears it. TakeDrag hands out the sideways
// movement as a share of the screen width, summed over every frame since it was last taken, so
// a consumer that runs at another rate (the physics step) gets each pixel exactly once. The
// pointer is sampled once per frame, by whichever comes first: the frame's first physics step
// (through TakeDrag) or Update.
class PlayerInput : public engine::Component {
public:
    // Sideways finger movement over some frames.
    struct Drag {
        float share = 0.0f;    // of the screen width, positive to the right
        float seconds = 0.0f;  // real time of the frames it was measured over
    };

    // The finger's movement during the last sampled frame, screen pixels, z always 0.
    engine::Vector3 MouseDelta() const { return deltaPosition; }
    // The finger's sideways movement over the frames since the last call, up to and including
    // its release; then it starts again from zero.
    Drag TakeDrag();
    // A finger is down and steering (after this frame's sample).
    bool Steering();

    void Update() override;

private:
    void Sample();

    engine::Vector3 previousPosition;  // at the previous sample
    engine::Vector3 currentPosition;   // at this frame's sample
    engine::Vector3 deltaPosition;     // currentPosition - previousPosition
    int finger = -1;                   // touch id of the steering finger; -1 while none is down
    Drag drag;                         // since it was last taken
    std::uint64_t sampledFrame = 0;    // frame count of the last sample; 0 before the first
};

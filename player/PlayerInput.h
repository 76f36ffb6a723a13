#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Samples the primary pointer once per rendered frame on the runner and keeps how far it moved
// since the previous frame, in raw screen pixels (not divided by the frame time, not scaled to
// the screen). The frame of a press only records where the finger went down; each held frame
// then measures from the last sample; the release frame clears everything. With a mouse and no
// touch the pointer position stands in for the finger.
class PlayerInput : public engine::Component {
public:
    // The pointer's movement during the last sampled frame, screen pixels, z always 0.
    engine::Vector3 MouseDelta() const { return deltaPosition; }

    void Update() override;

private:
    engine::Vector2 GetTouchPosition() const;

    engine::Vector3 previousPosition;  // at the previous sample
    engine::Vector3 currentPosition;   // at this frame's sample
    engine::Vector3 deltaPosition;     // currentPosition - previousPosition
};

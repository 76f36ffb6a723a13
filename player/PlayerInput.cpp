#include "player/PlayerInput.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace {
bool IsDown(engine::TouchPhase phase) {
    return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
}
}  // namespace

PlayerInput::Drag PlayerInput::TakeDrag() {
    Sample();
    const Drag taken = drag;
    drag = Drag{};
    return taken;
}

bool PlayerInput::Steering() {
    Sample();
    return finger >= 0;
}

void PlayerInput::Update() { Sample(); }

void PlayerInput::Sample() {
    using engine::Input;
    const std::uint64_t frame = engine::Time::FrameCount();
    if (frame == sampledFrame) return;
    sampledFrame = frame;
    const float width = static_cast<float>(engine::Screen::Width());
    drag.seconds += engine::Time::UnscaledDeltaTime();

    if (finger >= 0) {
        int index = 0;
        while (index < Input::TouchCount() && Input::GetTouch(index).fingerId != finger) ++index;
        const bool found = index < Input::TouchCount();
        const engine::Touch touch = Input::GetTouch(index);
        if (found && IsDown(touch.phase)) {
            currentPosition = {touch.position.x, touch.position.y, 0.0f};
            deltaPosition = currentPosition - previousPosition;
            previousPosition = currentPosition;
            drag.share += deltaPosition.x / width;
            return;
        }
        // Lifted (or gone): its last movement still counts, then everything clears.
        if (found) drag.share += (touch.position.x - previousPosition.x) / width;
        previousPosition = currentPosition = deltaPosition = engine::Vector3::Zero();
        finger = -1;
    }
    // No finger steers: the longest-held one down takes over. A finger that touched in this
    // frame is measured from where it went down, one already down from where it is now.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const engine::Touch& touch = Input::GetTouch(i);
        if (!IsDown(touch.phase)) continue;
        const engine::Vector2 from =
            touch.phase == engine::TouchPhase::Began ? touch.position - touch.deltaPosition : touch.position;
        finger = touch.fingerId;
        previousPosition = {from.x, from.y, 0.0f};
        return;
    }
}

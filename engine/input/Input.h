#pragma once
#include <string>
#include <string_view>

#include "engine/input/DeviceInput.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Read-only view of this frame's input of the running engine (DeviceInput of
// Runtime::Current()). Positions are screen pixels, origin bottom left. Without a runtime
// everything reads as idle.
class Input {
public:
    // Button 0 is the primary pointer (left mouse button or the first finger); buttons 1 and 2
    // (right, middle) are not reported and read as idle.
    // Went down in this frame.
    static bool GetMouseButtonDown(int button);
    // Held in this frame (true also in the frame it went down, even if it went up again).
    static bool GetMouseButton(int button);
    // Went up in this frame.
    static bool GetMouseButtonUp(int button);
    // The primary pointer's position (z is 0).
    static Vector3 MousePosition();

    // Fingers on the screen; with no finger, a pressed (or just released) mouse is touch 0.
    static int TouchCount();
    // The touch at index 0..TouchCount()-1; any other index reads as an idle touch at (0, 0).
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Text typed in this frame (UTF-8 as the platform delivered it).
    static std::string_view InputString();

    // "Horizontal": -1 while only left is held, 1 while only right is held, else 0. Left is
    // Left/A or a finger (or the pressed mouse) on the left half of the screen; right is
    // Right/D or one on the right half. Unknown axis names log an error and read 0.
    static float GetAxisRaw(std::string_view axis);

    // The running engine's device input, for injection; null without a runtime.
    static DeviceInput* System();
};

}  // namespace engine

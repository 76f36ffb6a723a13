#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// What a pointer notification carries. Positions in screen pixels, origin bottom left.
struct PointerEventData {
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // drag: movement since the previous drag notification
    Vector2 pressPosition;  // where the pointer went down
    bool dragging = false;  // the pointer moved past the drag threshold since it went down
};

}  // namespace engine

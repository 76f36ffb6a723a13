#pragma once
#include "engine/input/KeyCode.h"

namespace engine {
class Button;
}

namespace Morvel::UI {

// A desktop key that stands for a tap on a button of the interface: when `key` went down this
// frame, the button is clicked (its sound, its content calls, its listeners) exactly where a tap
// at its centre would click it: while it is shown, live and not covered by another screen. A key
// typed into a focused text field is text, not a shortcut. Returns whether it clicked.
bool ClickOnKey(engine::KeyCode key, engine::Button& button);

}  // namespace Morvel::UI

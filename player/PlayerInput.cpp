/*
 * Turns press, hold and release of the primary pointer into a per-frame movement that MouseDelta
 * hands to its readers.
 */
#include "player/PlayerInput.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_COMPONENT(PlayerInput);

engine::Vector2 PlayerInput::GetTouchPosition() const {
    if (engine::Input::TouchCount() > 0) return engine::Input::GetTouch(0).position;
    const engine::Vector3 mouse = engine::Input::MousePosition();
    return {mouse.x, mouse.y};
}

void PlayerInput::Update() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0)) {
        const engine::Vector2 p = GetTouchPosition();
        previousPosition = {p.x, p.y, 0.0f};
    } else if (Input::GetMouseButton(0)) {
        const engine::Vector2 p = GetTouchPosition();
        currentPosition = {p.x, p.y, 0.0f};
        // The delta is taken before previousPosition moves on: a press at x = 100 followed by
        // samples at 112 and 115 gives 12, then 3, and a still finger gives 0.
        deltaPosition = currentPosition - previousPosition;
        previousPosition = currentPosition;
    } else if (Input::GetMouseButtonUp(0)) {
        previousPosition = currentPosition = deltaPosition = engine::Vector3::Zero();
    }
}

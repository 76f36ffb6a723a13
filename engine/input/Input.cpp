/*
 * Answers static input queries by forwarding them to the DeviceInput of the current runtime, so no
 * input state is stored here. The queries reach it through System and fall back to an idle value
 * when that returns null. GetAxisRaw is the one that computes something: it folds keys and touches
 * into a single direction.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine {

DeviceInput* Input::System() {
    Runtime* r = Runtime::Current();
    return r ? &r->GetSystem<DeviceInput>() : nullptr;
}

bool Input::GetMouseButtonDown(int button) {
    DeviceInput* s = System();
    return button == 0 && s && s->MouseButtonDown();
}
bool Input::GetMouseButton(int button) {
    DeviceInput* s = System();
    return button == 0 && s && s->MouseButton();
}
bool Input::GetMouseButtonUp(int button) {
    DeviceInput* s = System();
    return button == 0 && s && s->MouseButtonUp();
}
Vector3 Input::MousePosition() {
    DeviceInput* s = System();
    if (!s) return {};
    Vector2 p = s->MousePosition();
    return {p.x, p.y, 0};
}
int Input::TouchCount() {
    DeviceInput* s = System();
    return s ? s->TouchCount() : 0;
}
Touch Input::GetTouch(int index) {
    DeviceInput* s = System();
    return s ? s->GetTouch(index) : Touch{};
}
bool Input::GetKey(KeyCode key) {
    DeviceInput* s = System();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    DeviceInput* s = System();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    DeviceInput* s = System();
    return s && s->GetKeyUp(key);
}
std::string_view Input::InputString() {
    DeviceInput* s = System();
    return s ? std::string_view(s->InputString()) : std::string_view();
}

float Input::GetAxisRaw(std::string_view axis) {
    // Checked before the runtime lookup, so an unknown name is logged even when there is no
    // runtime.
    if (axis != "Horizontal") {
        Log::Error("Input::GetAxisRaw: unknown axis '" + std::string(axis) + "' (known: Horizontal)");
        return 0.0f;
    }
    DeviceInput* s = System();
    if (!s) return 0.0f;
    bool left = s->GetKey(KeyCode::LeftArrow) || s->GetKey(KeyCode::A);
    bool right = s->GetKey(KeyCode::RightArrow) || s->GetKey(KeyCode::D);
    // A touch exactly on the middle counts as right: with a width of 1080, x = 539 is left and x =
    // 540 is right.
    const float middle = static_cast<float>(Screen::Width()) * 0.5f;
    for (int i = 0; i < s->TouchCount(); ++i) {
        const Touch& touch = s->GetTouch(i);
        // A finger that lifted in this frame can still be listed, but it no longer steers.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
        (touch.position.x < middle ? left : right) = true;
    }
    return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

}  // namespace engine

/*
 * Turns pointer callbacks into gesture events. Each callback first calls IsCameraIncluded, which
 * also refreshes the cached camera; GetSwipePoints uses that cache unchecked, so the guard must
 * run before it. A release stores the second point and then lets Swipe compare the pair.
 */
#include "player/InputSystem.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"

void InputSystem::Awake() {
    MonoSingleton::Awake();
    mainCamera = engine::Camera::Main();
}

engine::Camera* InputSystem::MainCamera() {
    if (!mainCamera) mainCamera = engine::Camera::Main();
    return mainCamera.Get();
}

void InputSystem::OnPointerDown(const engine::PointerEventData&) {
    if (!IsCameraIncluded()) return;
    // Raised before the new point is stored, so StartTouchPosition still holds the previous press
    // at this moment.
    OnTouch.Raise();
    GetSwipePoints(startTouchPosition);
}

void InputSystem::OnPointerUp(const engine::PointerEventData&) {
    if (!IsCameraIncluded()) return;
    OnRelease.Raise();
    GetSwipePoints(endTouchPosition);
    Swipe();
}

void InputSystem::OnDrag(const engine::PointerEventData& event) {
    if (!IsCameraIncluded() || OnDragAction.Empty()) return;
    OnDragAction.Raise(event.delta);
}

void InputSystem::GetSwipePoints(engine::Vector3& point) {
    const engine::Vector3 screen = engine::Input::MousePosition();
    // The z passed in is the distance from the camera, here that of the near plane.
    point = mainCamera->ScreenToWorldPoint({screen.x, screen.y, mainCamera->nearClipPlane});
}

void InputSystem::Swipe() {
    const float dx = endTouchPosition.x - startTouchPosition.x;
    const float dy = endTouchPosition.y - startTouchPosition.y;
    const float ax = std::abs(dx);
    const float ay = std::abs(dy);
    // The comparisons are strict, so a tap without movement or an exact diagonal raises nothing. A
    // move of (0.03, -0.01) is Right.
    if (dx > 0 && ax > ay) OnSwipe.Raise(SwipeDirection::Right);
    if (dx < 0 && ax > ay) OnSwipe.Raise(SwipeDirection::Left);
    if (dy > 0 && ax < ay) OnSwipe.Raise(SwipeDirection::Up);
    if (dy < 0 && ax < ay) OnSwipe.Raise(SwipeDirection::Down);
}

#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "game/MonoSingleton.h"

// The game's gesture hub. It sits on a full-screen UI target and turns the presses, releases and
// drags that land on it into four events: touch, release, swipe and drag. A swipe is classified
// on release from the world points under the pointer at press and release (on the camera's near
// plane), so its direction follows the camera's orientation; the dominant axis wins and any
// movement along it counts. Drag deltas are passed on in screen pixels. Nothing is reported
// while the scene has no camera. Steering does not use this hub (see PlayerInput).
class InputSystem : public MonoSingleton<InputSystem>,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IDragHandler {
public:
    enum class SwipeDirection : int32_t { Up = 0, Down = 1, Right = 2, Left = 3 };

    // The scene's main camera, looked up again whenever the cached one is missing or destroyed.
    engine::Camera* MainCamera();

    // World points under the pointer at the last press and the last release.
    engine::Vector3 StartTouchPosition() const { return startTouchPosition; }
    engine::Vector3 EndTouchPosition() const { return endTouchPosition; }

    engine::Event<> OnTouch;
    engine::Event<> OnRelease;
    engine::Event<SwipeDirection> OnSwipe;
    engine::Event<engine::Vector2> OnDragAction;  // screen pixels since the previous drag

    // Classifies the last press/release pair and raises OnSwipe when one axis dominates.
    void Swipe();

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;

private:
    bool IsCameraIncluded() { return MainCamera() != nullptr; }
    // The world point on the near plane under the pointer's current screen position.
    void GetSwipePoints(engine::Vector3& point);

    engine::Ref<engine::Camera> mainCamera;
    engine::Vector3 startTouchPosition;
    engine::Vector3 endTouchPosition;
};

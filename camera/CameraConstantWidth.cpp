/*
 * Computes the camera's vertical extent anew each frame from the values Start captured, not from
 * the previous frame's result, so the adjustment doesn't build up. Awake must find the camera
 * first; without one, Start and Update do nothing.
 */
#include "camera/CameraConstantWidth.h"

#include <cmath>

#include "engine/assets/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

void CameraConstantWidth::OnValidate() {
    // Written as a negated test so that NaN is rejected along with zero and negative sizes; Start
    // and Update divide by values derived from these.
    if (!(defaultResolution.x > 0 && defaultResolution.y > 0))
        throw engine::InvalidFieldError("CameraConstantWidth.defaultResolution", "width and height must be positive");
}

void CameraConstantWidth::Awake() { cam = Owner().GetComponent<engine::Camera>(); }

void CameraConstantWidth::Start() {
    if (!cam) return;
    initialSize = cam->orthographicSize;
    targetAspect = defaultResolution.x / defaultResolution.y;
    initialFov = cam->fieldOfView;
    // Applied with the inverse aspect, the same formula turns the vertical angle into the
    // horizontal one the reference screen shows.
    horizontalFov = CalcVerticalFov(initialFov, 1.0f / targetAspect);
}

void CameraConstantWidth::Update() {
    if (!cam) return;
    const float a = cam->Aspect();
    const float weight = keepHeightWhenWider && a > targetAspect ? 1.0f : widthOrHeight;
    if (cam->orthographic) {
        // With a target aspect of 0.5625 and a designed size of 5, a screen of aspect 0.45 gets 5
        // * 0.5625 / 0.45 = 6.25.
        const float constantWidthSize = initialSize * targetAspect / a;
        cam->orthographicSize = engine::Mathf::Lerp(constantWidthSize, initialSize, weight);
    } else {
        const float constantWidthFov = CalcVerticalFov(horizontalFov, a);
        cam->fieldOfView = engine::Mathf::Lerp(constantWidthFov, initialFov, weight);
    }
}

// Dividing by 360 rather than 180 halves the angle as it becomes radians. An angle of 90 degrees
// at aspect 0.5 gives 2 * atan(1 / 0.5), about 126.9 degrees.
float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    const float halfHorizontal = hFovInDeg * engine::Mathf::PI / 360.0f;
    return 2.0f * std::atan(std::tan(halfHorizontal) / aspectRatio) * engine::Mathf::Rad2Deg;
}

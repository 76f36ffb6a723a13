#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"

// Keeps the view as wide as it was designed for defaultResolution on screens of any shape:
// every frame it sets the camera's vertical field of view (or orthographic size) from the
// screen's aspect. widthOrHeight 0 keeps the designed width, 1 the designed height; values
// between blend the two. With keepHeightWhenWider a screen wider than the reference keeps the
// designed height instead, so no screen shows less of the designed view than the reference: a
// taller screen sees more above and below, a wider one more to the sides.
class CameraConstantWidth : public engine::Component {
public:
    engine::Vector2 defaultResolution = {720, 1280};  // reference screen, pixels
    float widthOrHeight = 0.0f;                       // 0..1
    bool keepHeightWhenWider = false;                 // wider screens than the reference: widthOrHeight 1

    ENGINE_FIELDS(CameraConstantWidth, defaultResolution, widthOrHeight, keepHeightWhenWider)

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnValidate() override;

private:
    // The vertical field of view, in degrees, that spans hFovInDeg degrees across a screen of
    // aspect ratio aspectRatio (width / height).
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

    engine::Ref<engine::Camera> cam;  // the camera on this object
    // The camera as designed, captured on the first frame.
    float initialSize = 0.0f;
    float targetAspect = 0.0f;     // defaultResolution width / height
    float initialFov = 0.0f;       // vertical, degrees
    float horizontalFov = 120.0f;  // degrees
};

#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

// How a camera fills the screen before the scene is drawn.
enum class CameraClear { SolidColor, Sky };
template <>
struct EnumNames<CameraClear> {
    static constexpr std::array names{"SolidColor", "Sky"};
};

// A view into the scene: perspective (vertical field of view) or orthographic (half the view
// height in world units), looking down its transform's +z. The aspect ratio is the screen's.
// Screen points are in pixels with the origin at the bottom left; their z is the distance in
// world units in front of the camera.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;                                 // vertical, degrees
    bool orthographic = false;                                 // false: perspective
    float orthographicSize = 5.0f;                             // half the view height in world units
    float nearClipPlane = 0.3f;                                // world units in front of the camera
    float farClipPlane = 1000.0f;                              // world units in front of the camera
    CameraClear clearFlags = CameraClear::Sky;                 // Sky or SolidColor (backgroundColor)
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);  // the SolidColor clear
    Color skyTopColor = Color(0.09f, 0.20f, 0.45f, 1.0f);      // straight up
    Color skyHorizonColor = Color(0.98f, 0.80f, 0.62f, 1.0f);  // at and below the horizon
    int depth = 0;                                             // cameras draw in increasing depth

    ENGINE_FIELDS(Camera, fieldOfView, orthographic, orthographicSize, nearClipPlane, farClipPlane, clearFlags,
                  backgroundColor, skyTopColor, skyHorizonColor, depth)

    // The enabled camera tagged "MainCamera" (the first one enabled), else the first enabled
    // camera; null when there is none.
    static Camera* Main();
    // Enabled cameras in the order they were enabled.
    static size_t EnabledCount();
    static Camera& Enabled(size_t index);

    // Width / height of the screen.
    float Aspect() const;
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Normalised viewport coordinates: (0, 0) bottom left, (1, 1) top right.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

/*
 * Converts points between world, viewport and screen space, and keeps the list of enabled cameras.
 * OnEnable and OnDisable maintain that list, and Main, EnabledCount and Enabled read it. The
 * projections depend on the current Screen size and the transform at the time of the call, since
 * nothing is cached. ScreenToWorldPoint undoes WorldToScreenPoint with direct trigonometry instead
 * of a matrix inverse.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// The pointers are not owned: a camera stays listed until its OnDisable, so that must run before
// it is destroyed.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// The tag is compared on each call, so retagging an enabled camera takes effect at once.
Camera* Camera::Main() {
    const auto& cameras = EnabledCameras();
    for (Camera* c : cameras)
        if (c->Owner().CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

size_t Camera::EnabledCount() { return EnabledCameras().size(); }
Camera& Camera::Enabled(size_t index) { return *EnabledCameras()[index]; }

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::View(t.Position(), t.Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    // A near plane of zero would break the perspective depth mapping, and equal planes would leave
    // a depth range of zero.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    const float aspect = Aspect();
    if (orthographic) {
        const float h = orthographicSize;
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 0.01f, 179.0f), aspect, nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = ViewMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    // A point in the camera's own plane has w near 0, so a tiny divisor stands in.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float ndcX = screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
    const float aspect = Aspect();
    Vector3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * aspect, ndcY * orthographicSize, screen.z};
    } else {
        // Half the angle in radians, clamped as in ProjectionMatrix so both agree: 60 degrees
        // gives tan 30, about 0.577.
        const float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 3.14159265358979f / 360.0f);
        view = {ndcX * tanHalf * aspect * screen.z, ndcY * tanHalf * screen.z, screen.z};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

}  // namespace engine

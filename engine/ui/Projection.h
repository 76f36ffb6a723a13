#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// World <-> screen conversions for a camera given by its view matrix (world to view, looking
// down +z) and projection matrix (view to OpenGL clip space), on a screen of `screenSize`
// pixels with the origin at the bottom left.

// x, y: the screen pixel; z: the point's distance in front of the camera along its forward axis
// (negative behind it).
Vector3 WorldToScreenPoint(Vector3 world, const Matrix4x4& view, const Matrix4x4& projection, Vector2 screenSize);
// The world point at screen pixel (x, y) and distance z in front of the camera.
Vector3 ScreenToWorldPoint(Vector3 screen, const Matrix4x4& view, const Matrix4x4& projection, Vector2 screenSize);

}  // namespace engine

#pragma once
// Camera: where the 3D world is seen from.
//
// The camera sits at `position` and looks along its local +z (the world's forward, Math.h)
// turned by `rotation`, with +y up. `fieldOfView` is the vertical angle in degrees; the
// horizontal one follows from the aspect ratio, which is always taken from the drawable's size
// in pixels (not the window's size, which differs on high-DPI screens). Near and far clip at
// 0.02 m and 200 m by default: the cars are 0.4 m long and the camera chases them closely,
// while a track fits well inside 200 m.
//
// Screen positions are drawable pixels from the lower-left corner (the UI's convention), so a
// label can be put over a car with WorldToScreen and drawn by Canvas2D unchanged.
#include "platform/math/Math.h"

namespace platform {

struct Camera {
  Vector3 position{0.0f};
  Quaternion rotation = math::Identity();
  float fieldOfView = 60.0f;  // degrees, vertical
  float nearClip = 0.02f;
  float farClip = 200.0f;

  // A camera at `from` looking at `target`, +y as close to up as it can be.
  static Camera LookAt(const Vector3& from, const Vector3& target, float fieldOfView = 60.0f);

  Vector3 Forward() const { return rotation * Vector3(0.0f, 0.0f, 1.0f); }
  Vector3 Up() const { return rotation * Vector3(0.0f, 1.0f, 0.0f); }
  Matrix4 ViewMatrix() const;
  // OpenGL clip space (depth -1..1 in normalised coordinates). A degenerate aspect uses 1.
  Matrix4 ProjectionMatrix(float aspect) const;
  Matrix4 ViewProjection(int drawableWidth, int drawableHeight) const;

  // The pixel (x, y from the lower-left corner, z the depth 0..1 the depth buffer would hold)
  // where `world` appears; false when the point is behind the camera or nearer than nearClip.
  bool WorldToScreen(const Vector3& world, int drawableWidth, int drawableHeight, Vector3& screen) const;
};

}  // namespace platform

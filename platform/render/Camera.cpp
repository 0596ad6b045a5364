#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Camera Camera::LookAt(const Vector3& from, const Vector3& target, float fov) {
  Camera camera;
  camera.position = from;
  camera.rotation = math::LookRotation(target - from, Vector3(0.0f, 1.0f, 0.0f));
  camera.fieldOfView = fov;
  return camera;
}

Matrix4 Camera::ViewMatrix() const {
  // The inverse of the camera's placement; the view space keeps the world's handedness
  // (looking along +z), and the left-handed projection maps it to clip space.
  const Matrix4 placement = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
  return glm::inverse(placement);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  if (!(aspect > 0.0f)) aspect = 1.0f;
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Matrix4 Camera::ViewProjection(int w, int h) const {
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  return ProjectionMatrix(aspect) * ViewMatrix();
}

bool Camera::WorldToScreen(const Vector3& world, int w, int h, Vector3& screen) const {
  const Vector4 clip = ViewProjection(w, h) * Vector4(world, 1.0f);
  if (clip.w < nearClip) return false;
  const Vector3 ndc = Vector3(clip) / clip.w;
  screen.x = (ndc.x * 0.5f + 0.5f) * static_cast<float>(w);
  screen.y = (ndc.y * 0.5f + 0.5f) * static_cast<float>(h);
  screen.z = ndc.z * 0.5f + 0.5f;
  return true;
}

}  // namespace platform

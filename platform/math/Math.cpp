/*
 * Supplies the rotation, stepping, blending and rounding helpers over glm types. Angles enter and
 * leave in degrees and are converted to radians only around the glm and trigonometric calls. Euler
 * and ToEuler must keep the same z, x, y order, because ToEuler reads its angles from fixed
 * elements of that matrix product.
 */
#include "platform/math/Math.h"

#include <algorithm>

namespace platform::math {

// The axis may have any length but zero, which cannot be normalised.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

Quaternion Euler(const Vector3& d) {
  const Quaternion qx = glm::angleAxis(d.x * Deg2Rad, Right);
  const Quaternion qy = glm::angleAxis(d.y * Deg2Rad, Up);
  const Quaternion qz = glm::angleAxis(d.z * Deg2Rad, Forward);
  return qy * qx * qz;
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative remainder such as -1e-6 plus 360 rounds to exactly 360 in a float, which must
  // come back as 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 ToEuler(const Quaternion& qIn) {
  // R = Ry * Rx * Rz. Element m[col][row] in glm; we need r12 = R(1,2) etc. in row/col terms.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  auto R = [&](int row, int col) { return m[col][row]; };
  // R(1, 2) is -sin x in this order. Rounding can carry it just past 1, where asin gives NaN.
  const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-R(2, 0), R(0, 0));
    // With x at 90 degrees only y - z is defined, so y = 50, z = 20 comes back as y = 30, z = 0.
    z = 0.0f;
  }
  return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  if (Magnitude(f) == 0.0f) return Identity();
  // Up crossed with +z gives +x, so looking along +z with the default up is the identity.
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0) == f ? Vector3(0, 0, 1) : Vector3(1, 0, 0), f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;  // columns: images of x, y, z
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float len = glm::length(d);
  // The zero test matters when maxDelta is negative: it prevents a division by zero.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  // b and -b are the same rotation; the sign nearer to a makes the blend take the short way round.
  Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
  Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Magnitude(const Vector3& v) { return glm::length(v); }

Vector3 Normalized(const Vector3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0.0f);
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Angle(const Vector3& from, const Vector3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors past 1, and acos would return NaN.
  const float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float a = Angle(from, to);
  const Vector3 c = glm::cross(from, to);
  return glm::dot(axis, c) < 0.0f ? -a : a;
}

double RoundHalfEven(double v) {
  const double fl = std::floor(v);
  const double diff = v - fl;
  if (diff > 0.5) return fl + 1.0;
  if (diff < 0.5) return fl;
  // Exact halves go to the even side: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is
  // odd, so it gives -2.
  return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

bool Approximately(float a, float b) {
  // The second term is a floor of about 9.5e-7 for values near zero, where a relative limit would
  // vanish. Around 1000 the limit is 0.001.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

}  // namespace platform::math

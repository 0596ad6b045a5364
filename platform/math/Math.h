#pragma once
// Math: the vector and rotation types of the engine and the small helpers the game leans on.
//
// The world is y-up, x-right, z-forward (a left-handed frame, as most game editors use); one unit
// is one metre. Vectors and quaternions are glm types under the engine's names. Rotations given
// as Euler angles are in degrees and apply z first, then x, then y: Euler(x, y, z) = Ry * Rx * Rz.
// "Step toward" (MoveTowards) moves a value toward a target by at most a given amount without
// passing it; the race uses it for every smoothed quantity.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

inline const Vector3 Up{0.0f, 1.0f, 0.0f};
inline const Vector3 Right{1.0f, 0.0f, 0.0f};
inline const Vector3 Forward{0.0f, 0.0f, 1.0f};

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees, z applied first, then x, then y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler angles in degrees (each in [0, 360)) of a rotation, for the z-x-y order.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation that turns +z toward forward with +y as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);

// Moves current toward target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float Clamp01(float v);
float Clamp(float v, float lo, float hi);
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);  // normalised linear blend, t clamped
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped

// Unsigned angle between two vectors in degrees (0 when either is too short).
float Angle(const Vector3& from, const Vector3& to);
// Angle from `from` to `to` in degrees, signed by the axis: positive when turning clockwise
// seen from the axis tip in this frame's handedness (cross(from, to) along axis).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
float Magnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero for very short vectors
float Distance(const Vector3& a, const Vector3& b);

// Rounds to the nearest integer, halves to the even neighbour (banker's rounding).
double RoundHalfEven(double v);
inline std::int64_t RoundHalfEvenToInt(double v) { return static_cast<std::int64_t>(RoundHalfEven(v)); }

// True when a and b differ by less than a tiny relative amount (the editor's "approximately").
bool Approximately(float a, float b);

}  // namespace math
}  // namespace platform

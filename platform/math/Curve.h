#pragma once
// Curve: a keyed float-to-float curve, like an editor's animation curve.
//
// The driving model and the AI read tuning curves through it (turn rate by speed, force by
// speed, obstacle-avoidance strength by closeness). A curve is a list of keys (time, value,
// inTangent, outTangent) kept sorted by time (keys of equal time keep the order they were given).
// Between two keys the value is the cubic Hermite blend of the two values with the left key's
// outTangent and the right key's inTangent, both slopes in value per unit of time. Outside the
// key range the curve holds the first or last key's value (clamped, no extrapolation).
// A non-finite tangent on either side of a segment makes that segment a step: it holds the left
// key's value until the right key's time. A curve with no keys evaluates to 0 everywhere.
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  // Value v everywhere (one key at time 0).
  static Curve Constant(float value);
  // Straight line from (0, a) to (1, b).
  static Curve Linear(float a, float b) { return Linear(0.0f, a, 1.0f, b); }
  // Straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Smooth S from (timeStart, valueStart) to (timeEnd, valueEnd): flat tangents at both ends.
  static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // Inserts a key in time order (after any key of the same time); returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform

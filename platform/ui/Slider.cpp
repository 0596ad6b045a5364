/*
 * Every value change goes through Set, which constrains the value, then stores and reports it only
 * if it differs.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace platform {

float Slider::Constrain(float v) const {
  // The bounds may be reversed, and std::clamp needs them in order.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) {
    // Rounding may step outside the range; then the nearest whole number inside it, if any.
    const float r = static_cast<float>(math::RoundHalfEven(v));
    if (r >= lo && r <= hi) return r;
    // In 1.2..4, 1.2 rounds to 1 and becomes 2; 1.2..1.8 holds no integer, so 1.7 stays.
    const float inside = r < lo ? std::ceil(lo) : std::floor(hi);
    if (inside >= lo && inside <= hi) return inside;
  }
  return v;
}

void Slider::Set(float v, bool notify) {
  const float next = Constrain(v);
  if (next == value_) return;
  value_ = next;
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  // Reversed bounds work too: 7.5 between 10 and 0 gives 0.25.
  return math::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * math::Clamp01(t)); }

void Slider::SetMinValue(float v) {
  minValue_ = v;
  // Moving both bounds may raise two events.
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

}  // namespace platform

#pragma once
// Slider: a value between minValue and maxValue (volume, sensitivity). The value is always kept
// inside the range (whichever bound is lower counts as the minimum) and, with wholeNumbers, is
// rounded to an integer (halves to even; a range holding no integer keeps the plain clamped
// value). onValueChanged runs with the new value whenever a
// setter changes it, range changes included; SetValueWithoutNotify changes it silently.
// Code may set the value of a non-interactable slider; `interactable` gates the pointer only.
#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace platform {

// Which way the value grows across the slider's rectangle (for the pointer and the pad).
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
 public:
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  UiEvent<float> onValueChanged;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace platform

#pragma once
// Text: a label on the screen (score, lap count, timers, menu captions). The renderer reads
// `text`, `color`, `fontSize` (pixels) and `alignment` (where the text sits in its rectangle);
// with `richText`, tags such as <color=#ff0000>...</color> and <b>...</b> style parts of it.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Component {
 public:
  std::string text;
  Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float fontSize = 14.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  // A drop shadow under the letters, so a label stays readable over a busy 3D scene: drawn first,
  // `shadowOffset` canvas units away (y up: the default falls down and to the right), in
  // `shadowColor` times each run's alpha. None while its alpha is 0.
  Vector4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 shadowOffset{2.0f, -2.0f};
};

}  // namespace platform

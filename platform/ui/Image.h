#pragma once
// Image: a coloured rectangle or sprite; a filled image shows the part given by fillAmount
// (gauges, cool-down rings). fillAmount is kept in 0..1.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Component {
 public:
  Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string sprite;  // sprite name; empty draws a plain rectangle
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool raycastTarget = true;  // takes pointer presses (and blocks them for what lies below)
  // Takes presses only inside the ellipse inscribed in its rectangle: a disc or a round button
  // lets a press at its square corners through to what lies below.
  bool raycastEllipse = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform

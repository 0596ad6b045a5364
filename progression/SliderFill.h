#pragma once
// SliderFill: shows a slider's value as the length of a filled bar, for a slider that is only
// shown and never moved (the result board's skill bar). The slider itself stays switched off, so
// the arrows and the pointer pass it by; every frame the bar's fill follows its value.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace game {

class SliderFill : public platform::Component {
 public:
  platform::Ref<platform::Slider> slider;
  platform::Ref<platform::Image> fill;

 protected:
  void LateUpdate() override {
    if (platform::Slider* s = slider.get())
      if (platform::Image* f = fill.get()) f->SetFillAmount(s->normalizedValue());
  }
};

}  // namespace game

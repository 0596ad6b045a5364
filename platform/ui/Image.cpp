/*
 * Keeps the fill amount within 0..1, with NaN stored as 0.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace platform {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : math::Clamp01(amount); }

}  // namespace platform

#pragma once
// How a colour looks to a player with deuteranopia (no green-sensitive cones, the commonest
// red-green colour blindness), for tests of the colour-safe palette: the simulation of Machado,
// Oliveira and Fernandes (2009) at full severity, applied to linear RGB, and the luminance
// contrast of two colours as that player sees them.
#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace testing_support {

inline float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// A straight sRGB colour (alpha ignored) as a deuteranope sees it, in linear RGB.
inline platform::Vector3 AsDeuteranopeSees(const platform::Vector4& srgb) {
  const platform::Vector3 c(ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b));
  const platform::Vector3 seen(0.367322f * c.r + 0.860646f * c.g - 0.227968f * c.b,
                               0.280085f * c.r + 0.672501f * c.g + 0.047413f * c.b,
                               -0.011820f * c.r + 0.042940f * c.g + 0.968881f * c.b);
  return glm::clamp(seen, platform::Vector3(0.0f), platform::Vector3(1.0f));
}

// The contrast ratio (1 to 21) of the two colours' luminances as a deuteranope sees them: 1 when
// only their hue told them apart.
inline float DeuteranopeContrast(const platform::Vector4& a, const platform::Vector4& b) {
  auto luminance = [](const platform::Vector3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  const float la = luminance(AsDeuteranopeSees(a)), lb = luminance(AsDeuteranopeSees(b));
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace testing_support

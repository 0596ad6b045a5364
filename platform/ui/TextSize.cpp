/*
 * Creates the shared text factor on first request and replaces unusable factors with 1.
 */
#include "platform/ui/TextSize.h"

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"

namespace platform {

TextSize& TextSize::Of(Engine& engine) {
  if (TextSize* t = engine.services().Get<TextSize>()) return *t;
  auto made = std::make_shared<TextSize>();
  engine.services().Set<TextSize>(made);
  return *made;
}

// The finite test also rejects infinity, which would pass the positive check.
void TextSize::SetFactor(float factor) { factor_ = std::isfinite(factor) && factor > 0.0f ? factor : 1.0f; }

}  // namespace platform

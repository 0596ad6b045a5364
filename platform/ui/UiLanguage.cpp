/*
 * Keeps one language record among the engine's services, made on first request with an empty tag
 * and left-to-right reading.
 */
#include "platform/ui/UiLanguage.h"

#include <memory>

#include "platform/core/Engine.h"

namespace platform {

UiLanguage& UiLanguage::Of(Engine& engine) {
  if (UiLanguage* l = engine.services().Get<UiLanguage>()) return *l;
  auto made = std::make_shared<UiLanguage>();
  engine.services().Set<UiLanguage>(made);
  return *made;
}

}  // namespace platform

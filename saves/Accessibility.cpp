/*
 * Loads the saved choices and pushes them to the text size service and to listeners. The signal
 * lives among the engine's services and is created on first use, so subscribing and applying may
 * come in either order.
 */
#include "saves/Accessibility.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/TextSize.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"

namespace game {

namespace {
// The engine's signal, filed as a service so each engine (and each test's) has its own.
struct AccessibilitySignal {
  platform::Signal<const AccessibilityChoices&> changed;
};
}  // namespace

AccessibilityChoices ReadAccessibility(platform::Engine& engine) {
  const SaveStore& save = SaveStore::Of(engine);
  AccessibilityChoices c;
  c.textSize = save.Load(keys::TextSize, keys::TextSizeDefault);
  c.colourSafe = save.Load(keys::ColourSafe, keys::ColourSafeDefault);
  c.reducedMotion = save.Load(keys::ReducedMotion, keys::ReducedMotionDefault);
  return c;
}

void ApplyAccessibility(platform::Engine& engine) {
  const AccessibilityChoices c = ReadAccessibility(engine);
  // Set before the signal fires, so listeners that measure text already get the new factor. A
  // saved step of 5 is clamped to 2, giving 1.3.
  platform::TextSize::Of(engine).SetFactor(TextScale(c.textSize));
  AccessibilityChanged(engine).Invoke(c);
}

platform::Signal<const AccessibilityChoices&>& AccessibilityChanged(platform::Engine& engine) {
  AccessibilitySignal* s = engine.services().Get<AccessibilitySignal>();
  if (!s) {
    auto made = std::make_shared<AccessibilitySignal>();
    // The raw pointer is taken before the move empties made.
    s = made.get();
    engine.services().Set<AccessibilitySignal>(std::move(made));
  }
  return s->changed;
}

}  // namespace game

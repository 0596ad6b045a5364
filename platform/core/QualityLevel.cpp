/*
 * Keeps one quality level per engine, made on first request and clamped when set.
 */
#include "platform/core/QualityLevel.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"

namespace platform {

QualityLevel& QualityLevel::Of(Engine& engine) {
  if (QualityLevel* q = engine.services().Get<QualityLevel>()) return *q;
  auto made = std::make_shared<QualityLevel>();
  engine.services().Set<QualityLevel>(made);
  return *made;
}

void QualityLevel::SetQualityLevel(int level, bool applyExpensiveChanges) {
  level_ = std::clamp(level, kBest, kLowest);
  // Fires even when the level stays the same: 5 becomes 2, and listeners hear 2 each time.
  onChanged.Invoke(level_, applyExpensiveChanges);
}

}  // namespace platform

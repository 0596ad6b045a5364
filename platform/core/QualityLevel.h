#pragma once
// QualityLevel: the graphics quality level the game asked for, 0 (best) to 2 (lowest).
//
// The game sets it (the first run's choice by the machine's memory, later the settings); the
// windowed front end reads it when it sets up its renderer. What a level means is the
// renderer's business (RenderQuality): on a graphics card level 0 is full quality and the
// others trade shadows, lighting and multisampling for speed; on a software rasteriser the
// renderer keeps its software settings at every level, since they are already the cheapest.
// An engine service, made on first use.
#include <cstdint>

#include "platform/core/Signal.h"

namespace platform {

class Engine;

class QualityLevel {
 public:
  static constexpr int kBest = 0;
  static constexpr int kLowest = 2;

  static QualityLevel& Of(Engine& engine);

  int level() const { return level_; }
  // Clamped to 0..2. `applyExpensiveChanges` says whether a change may rebuild what is costly to
  // rebuild (render targets); listeners hear the level and the flag.
  void SetQualityLevel(int level, bool applyExpensiveChanges);
  Signal<int, bool> onChanged;

 private:
  int level_ = kBest;
};

}  // namespace platform

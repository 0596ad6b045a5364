#include "platform/time/Time.h"

#include <algorithm>

namespace platform {

void Time::BeginFrame(double realDelta) {
  if (realDelta < 0.0) realDelta = 0.0;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  deltaTime_ = std::min(realDelta, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
  ++frameCount_;
}

int Time::TakeFixedTicks() {
  const double step = fixedDeltaTime_;
  // A tiny tolerance keeps sums of 1/60 s frames from losing a tick to rounding.
  int n = 0;
  while (accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    ++n;
  }
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return n;
}

float Time::fixedStepFraction() const {
  // A step shortened after the ticks were taken (the power wheel's slow motion) must not push
  // the display past the newest tick.
  const double f = accumulator_ / fixedDeltaTime_;
  return static_cast<float>(std::clamp(f, 0.0, 1.0));
}

void Time::EndFixedStep() {
  inFixedStep_ = false;
  fixedTime_ += fixedDeltaTime_;
  ++fixedTickCount_;
}

void Time::MarkLevelLoad() {
  levelLoadTime_ = time_;
  levelLoadUnscaledTime_ = unscaledTime_;
}

}  // namespace platform

#pragma once
// RunningLocalClock: the game's local clock when the command line sets it (--clock): it starts at
// the given date-time and runs on with the engine's unscaled time, so a headless run, whose
// frames are a fixed 1/60 s, reads the same dates and times every time it is run, and a paused
// game (time scale 0) still sees its clock move, as with the device's.
#include "platform/clock/LocalClock.h"
#include "platform/time/Time.h"

namespace app {

class RunningLocalClock final : public platform::LocalClock {
 public:
  // `time` is the engine's and outlives the clock (the engine's services go before its time).
  RunningLocalClock(const platform::Time& time, platform::DateTime start)
      : time_(time), start_(start), startedAt_(time.realtimeSinceStartup()) {}

  platform::DateTime Now() const override {
    return start_ + platform::TimeSpan::FromSeconds(time_.realtimeSinceStartup() - startedAt_);
  }

 private:
  const platform::Time& time_;
  platform::DateTime start_;
  double startedAt_;
};

}  // namespace app

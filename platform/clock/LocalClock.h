#pragma once
// LocalClock: where the game reads the device's local date-time from.
//
// Game code never reads the wall clock itself; it asks LocalClock::Of(engine), so that a test (or a
// headless run) can register a FixedLocalClock and move time by hand instead of waiting a day.
// When nothing is registered, the first call registers a SystemLocalClock.
#include <memory>

#include "platform/clock/DateTime.h"

namespace platform {

class Engine;

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual DateTime Now() const = 0;

  // The clock registered in the engine's services, or a new SystemLocalClock registered now.
  static LocalClock& Of(Engine& engine);
  // Registers `clock` as the engine's local clock (under LocalClock, whatever its concrete type).
  static void Register(Engine& engine, std::shared_ptr<LocalClock> clock);
};

// The device's clock in its own time zone (localtime_r), to 100 ns.
class SystemLocalClock final : public LocalClock {
 public:
  DateTime Now() const override;
};

// A clock that stands still until told otherwise.
class FixedLocalClock final : public LocalClock {
 public:
  explicit FixedLocalClock(DateTime now = DateTime(2024, 1, 1, 12)) : now_(now) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }
  void Advance(TimeSpan by) { now_ += by; }

 private:
  DateTime now_;
};

}  // namespace platform

/*
 * Finds the engine's clock, registering a system one on first use, and reads the device's local
 * time with its sub-second part.
 */
#include "platform/clock/LocalClock.h"

#include <ctime>

#include "platform/core/Engine.h"

namespace platform {

LocalClock& LocalClock::Of(Engine& engine) {
  if (LocalClock* c = engine.services().Get<LocalClock>()) return *c;
  auto clock = std::make_shared<SystemLocalClock>();
  // Taken before the move, which leaves clock empty.
  LocalClock& ref = *clock;
  Register(engine, std::move(clock));
  return ref;
}

void LocalClock::Register(Engine& engine, std::shared_ptr<LocalClock> clock) {
  engine.services().Set<LocalClock>(std::move(clock));
}

DateTime SystemLocalClock::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const time_t seconds = ts.tv_sec;
  tm local{};
  // When the conversion to local time fails, the result is a fixed date.
  if (!localtime_r(&seconds, &local)) return DateTime(1970, 1, 1);
  // A leap second (tm_sec 60) reads as the last second of its minute.
  const DateTime whole(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec);
  // Nanoseconds become 100 ns ticks, dropping the remainder.
  return whole + TimeSpan(static_cast<std::int64_t>(ts.tv_nsec) / 100);
}

}  // namespace platform

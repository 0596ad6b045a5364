#pragma once
// Clock module: local wall-clock date-times, time spans, and the clock the game reads them from.
//
// The game's timers that span runs (daily reward, free spin, chest cool-downs, subscriptions)
// compare a saved date-time with the device's local time. Both are plain local wall-clock values
// with no time zone: what the device's clock showed, as a calendar date and a time of day.
//
//   TimeSpan    a signed duration in ticks of 100 ns (FromHours, TotalSeconds, Hours() ...)
//   DateTime    a local date-time: ticks of 100 ns since 0001-01-01 00:00:00 (proleptic
//               Gregorian calendar), from year 1 to year 9999
//   LocalClock  where "now" comes from (LocalClock.h): the device clock, or a fixed clock that
//               tests set and advance
//
// Decisions:
// - One int64 tick count is the whole value, so comparing, adding and saving are exact and cheap;
//   100 ns ticks give 7 decimals of a second, the resolution of the ISO text below.
// - Arithmetic saturates: a DateTime never leaves [MinValue, MaxValue] and a TimeSpan never
//   overflows, so a damaged saved value cannot turn into undefined behaviour.
// - Text form "YYYY-MM-DDTHH:MM:SS.fffffff", the same in every locale. ParseIso is strict: digits
//   in exactly those places, 1 to 7 fraction digits (or none, without the dot), real calendar
//   dates, no zone suffix, no spaces. Anything else is rejected rather than guessed at.
// - Civil fields out of range in the constructor are clamped (month 13 -> 12, day 31 of April
//   -> 30); FromCivil is the checked form that says no instead.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}

  // Rounded to the nearest tick; saturates at the int64 range, NaN gives zero.
  static constexpr TimeSpan FromDays(double d) { return FromUnits(d, TicksPerDay); }
  static constexpr TimeSpan FromHours(double h) { return FromUnits(h, TicksPerHour); }
  static constexpr TimeSpan FromMinutes(double m) { return FromUnits(m, TicksPerMinute); }
  static constexpr TimeSpan FromSeconds(double s) { return FromUnits(s, TicksPerSecond); }
  static constexpr TimeSpan FromMilliseconds(double ms) { return FromUnits(ms, TicksPerMillisecond); }

  constexpr std::int64_t Ticks() const { return ticks_; }
  double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
  // Components, truncated toward zero and carrying the sign: -90 min has Hours() -1, Minutes() -30.
  constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

  TimeSpan operator+(TimeSpan o) const;
  TimeSpan operator-(TimeSpan o) const;
  TimeSpan operator-() const;
  TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
  TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  static constexpr TimeSpan FromUnits(double v, std::int64_t ticksPerUnit) {
    const double t = v * static_cast<double>(ticksPerUnit);
    if (t != t) return TimeSpan(0);  // NaN
    // 2^63 as a double; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (t >= limit) return TimeSpan(INT64_MAX);
    if (t <= -limit) return TimeSpan(INT64_MIN);
    return TimeSpan(static_cast<std::int64_t>(t >= 0.0 ? t + 0.5 : t - 0.5));
  }
  std::int64_t ticks_ = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr std::int64_t MinTicks = 0;                        // 0001-01-01 00:00:00
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  // 0001-01-01 00:00:00.
  constexpr DateTime() = default;
  // Civil fields; each is clamped into its valid range (see FromCivil for the checked form).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
  // Ticks outside [MinTicks, MaxTicks] are clamped.
  static DateTime FromTicks(std::int64_t ticks);
  // Nothing when a field is out of range or the day does not exist in that month.
  static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0);
  static DateTime MinValue() { return FromTicks(MinTicks); }
  static DateTime MaxValue() { return FromTicks(MaxTicks); }
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

  std::int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  DayOfWeek Weekday() const;
  DateTime Date() const { return FromTicks(ticks_ - ticks_ % TimeSpan::TicksPerDay); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  // Saturating at MinValue and MaxValue.
  DateTime operator+(TimeSpan d) const;
  DateTime operator-(TimeSpan d) const;
  DateTime& operator+=(TimeSpan d) { return *this = *this + d; }
  DateTime& operator-=(TimeSpan d) { return *this = *this - d; }
  TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
  auto operator<=>(const DateTime&) const = default;

  // "YYYY-MM-DDTHH:MM:SS.fffffff".
  std::string ToIsoString() const;
  static std::optional<DateTime> ParseIso(std::string_view text);

 private:
  std::int64_t ticks_ = 0;
};

}  // namespace platform

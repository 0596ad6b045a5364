/*
 * Converts between calendar fields and a single count of 100 ns ticks, and keeps spans and
 * date-times from overflowing. Fields go in through TicksOf and DaysFromCivil and come back out
 * through CivilOf and CivilFromDays, with kDayZero shifting between the 1970 and year 1 day
 * counts. That conversion checks nothing itself, so the constructor clamps the fields first and
 * FromCivil rejects bad ones. Date arithmetic ends in FromTicks, which holds the result within the
 * supported years.
 */
#include "platform/clock/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace platform {

namespace {

constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // limit was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kI64Max : kI64Min;
  return r;
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  // Here subtracting a negative b is what overflows upwards: 0 - kI64Min gives kI64Max.
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kI64Max : kI64Min;
  return r;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years run from March here, so the leap day comes last; January and February count to the year
  // before.
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted by 399 to round down, which
  // keeps yoe in 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month. April 1
  // gives 155 / 5 + 1 - 1 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 0001-01-01, y becomes 0 and doy 306, so the result is 306 - 719468 = -719162, which is
  // kDayZero.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365, or the end of an era would spill into a year
  // 400. Its last day, 146096, gives (146096 - 100 + 4 - 1) / 365 = 399.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula of DaysFromCivil: doy 31 gives 157 / 153 = 1, which is April, and
  // then day 31 - 31 + 1 = 1.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

// 0001-01-01 counted from 1970-01-01.
constexpr std::int64_t kDayZero = -719162;

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay + kDayZero); }

std::int64_t TicksOf(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  const std::int64_t days = DaysFromCivil(year, month, day) - kDayZero;
  return days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
         second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// Reads exactly `n` ASCII digits at `pos`.
bool Digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  if (pos + n > s.size()) return false;
  int v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Written only once all n characters have passed, so a failed read leaves out as it was.
  out = v;
  return true;
}

}  // namespace

TimeSpan TimeSpan::operator+(TimeSpan o) const { return TimeSpan(SaturatingAdd(ticks_, o.ticks_)); }
TimeSpan TimeSpan::operator-(TimeSpan o) const { return TimeSpan(SaturatingSub(ticks_, o.ticks_)); }
// The lowest int64 has no positive counterpart, so negating it saturates.
TimeSpan TimeSpan::operator-() const { return TimeSpan(ticks_ == kI64Min ? kI64Max : -ticks_); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  // Year and month must be clamped first: DaysInMonth returns 0 for a bad month, which would make
  // the clamp's upper bound lower than its lower one. 2023-02-30 becomes the 28th.
  day = std::clamp(day, 1, DaysInMonth(year, month));
  ticks_ = TicksOf(year, month, day, std::clamp(hour, 0, 23), std::clamp(minute, 0, 59), std::clamp(second, 0, 59),
                   std::clamp(millisecond, 0, 999));
}

DateTime DateTime::FromTicks(std::int64_t ticks) {
  DateTime d;
  d.ticks_ = std::clamp(ticks, MinTicks, MaxTicks);
  return d;
}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
  if (millisecond < 0 || millisecond > 999) return {};
  return FromTicks(TicksOf(year, month, day, hour, minute, second, millisecond));
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }

DayOfWeek DateTime::Weekday() const {
  // 0001-01-01 was a Monday.
  return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

// The sum saturates at int64 before FromTicks clamps it; a plain addition of a huge span could
// overflow first.
DateTime DateTime::operator+(TimeSpan d) const { return FromTicks(SaturatingAdd(ticks_, d.Ticks())); }
DateTime DateTime::operator-(TimeSpan d) const { return FromTicks(SaturatingSub(ticks_, d.Ticks())); }

std::string DateTime::ToIsoString() const {
  const Civil c = CivilOf(ticks_);
  char buf[96];
  // The remainder is below 10,000,000, so it fills exactly seven digits.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.year, c.month, c.day, Hour(), Minute(),
                Second(), static_cast<long long>(ticks_ % TimeSpan::TicksPerSecond));
  return buf;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS[.f{1,7}]
  if (s.size() != 19 && (s.size() < 21 || s.size() > 27)) return {};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(s, 0, 4, year) || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' || !Digits(s, 8, 2, day) ||
      s[10] != 'T' || !Digits(s, 11, 2, hour) || s[13] != ':' || !Digits(s, 14, 2, minute) || s[16] != ':' ||
      !Digits(s, 17, 2, second))
    return {};
  std::int64_t fraction = 0;
  if (s.size() > 19) {
    if (s[19] != '.') return {};
    // The length check above leaves 1 to 7 digits after the dot.
    const std::size_t n = s.size() - 20;
    int digit = 0;
    // Missing digits count as trailing zeros, so the result is in ticks whatever the length: ".5"
    // becomes 5,000,000.
    for (std::size_t i = 0; i < 7; ++i) {
      if (i < n) {
        if (!Digits(s, 20 + i, 1, digit)) return {};
      } else {
        digit = 0;
      }
      fraction = fraction * 10 + digit;
    }
  }
  std::optional<DateTime> d = FromCivil(year, month, day, hour, minute, second);
  if (!d) return {};
  // The fraction is less than a second, so even 9999-12-31T23:59:59.9999999 lands on MaxTicks
  // without being clamped.
  return FromTicks(d->ticks_ + fraction);
}

}  // namespace platform

/*
 * Exercises calendar dates, time spans and the local clocks that supply the current date. Dates
 * and spans both count ticks, so the tests go from civil fields to ticks and back, then through
 * arithmetic and ISO text. Much of the weight lies on the edges: leap days, the first and last
 * representable moments, and spans too large for 64 bits, which must saturate rather than wrap.
 * The clock tests check which clock an engine hands out and that the system one follows the
 * device's local time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/clock/DateTime.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

// Plain fields in the order of the DateTime constructor's arguments. Nothing is checked here, so
// it can also carry impossible dates for the rejection test.
struct Civil {
  int y, mo, d, h, mi, s, ms;
};

void ExpectFields(const DateTime& t, const Civil& c) {
  EXPECT_EQ(t.Year(), c.y);
  EXPECT_EQ(t.Month(), c.mo);
  EXPECT_EQ(t.Day(), c.d);
  EXPECT_EQ(t.Hour(), c.h);
  EXPECT_EQ(t.Minute(), c.mi);
  EXPECT_EQ(t.Second(), c.s);
  EXPECT_EQ(t.Millisecond(), c.ms);
}

}  // namespace

TEST(DateTime, CivilFieldsRoundTripAndMatchKnownTicks) {
  struct Case {
    Civil c;
    // Ticks count up from 0 at 0001-01-01, so a negative number is free to mean that the row has
    // no known value.
    long long ticks;  // -1: not checked
    DayOfWeek weekday;
  };
  // The 1970 row is 719162 days of 864000000000 ticks each. In the last row 999 ms still leaves
  // 9999 ticks of the final millisecond, hence the subtraction from MaxTicks. The 1900 and 2000
  // rows sit on either side of the century rule: only 2000 has a 29 February.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0, 0}, 0, DayOfWeek::Monday},
      {{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000LL, DayOfWeek::Thursday},
      {{2000, 1, 1, 0, 0, 0, 0}, 630822816000000000LL, DayOfWeek::Saturday},
      {{2000, 2, 29, 23, 59, 59, 999}, -1, DayOfWeek::Tuesday},
      {{1900, 3, 1, 12, 0, 0, 0}, -1, DayOfWeek::Thursday},
      {{2024, 1, 1, 12, 30, 15, 250}, -1, DayOfWeek::Monday},
      {{2026, 12, 22, 23, 45, 0, 0}, -1, DayOfWeek::Tuesday},
      {{9999, 12, 31, 23, 59, 59, 999}, DateTime::MaxTicks - 9999, DayOfWeek::Friday},
  };
  for (const Case& k : cases) {
    const Civil& c = k.c;
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
    const DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    ExpectFields(t, c);
    if (k.ticks >= 0) {
      EXPECT_EQ(t.Ticks(), k.ticks);
    }
    EXPECT_EQ(t.Weekday(), k.weekday);
    // FromCivil may return nothing, so this must stop the test before the result is dereferenced.
    ASSERT_TRUE(DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms));
    EXPECT_EQ(*DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), t);
  }
}

TEST(DateTime, EveryDayOfFourCenturiesRoundTrips) {
  // 1800-01-01 to 2200-01-01, day by day: the civil conversion agrees with itself and days are
  // consecutive (no gaps or doubles around leap days and century years).
  DateTime t(1800, 1, 1, 6);
  // The span covers 146097 days, and 2000 is the only leap year among its century years.
  const DateTime end(2200, 1, 1, 6);
  int lastWeekday = static_cast<int>(t.Weekday());
  while (t < end) {
    const DateTime next = t + TimeSpan::FromDays(1);
    // Rebuilds the day from its own fields at 6 o'clock, so a shift in the time of day fails as
    // well as a wrong date.
    ASSERT_EQ(DateTime(next.Year(), next.Month(), next.Day(), 6), next) << next.ToIsoString();
    const bool newMonth = next.Day() == 1;
    // Comparing the two flags tests both directions: a month must start after the last day of the
    // old one and at no other time. After 1900-02-28 comes 1 March, as that February has 28 days.
    ASSERT_EQ(newMonth, t.Day() == DateTime::DaysInMonth(t.Year(), t.Month())) << t.ToIsoString();
    const int weekday = static_cast<int>(next.Weekday());
    // Relies on the weekdays being numbered 0 to 6 in order, so that 6 is followed by 0.
    ASSERT_EQ(weekday, (lastWeekday + 1) % 7);
    lastWeekday = weekday;
    t = next;
  }
}

TEST(DateTime, CheckedAndClampedConstruction) {
  EXPECT_TRUE(DateTime::FromCivil(2000, 2, 29));
  EXPECT_TRUE(DateTime::FromCivil(2024, 2, 29));
  // Each row breaks a single rule, so a check that is dropped from FromCivil shows up as its own
  // failure.
  const Civil bad[] = {{2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},
                       {2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},
                       {10000, 1, 1, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0},
                       {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 0, 0, 0, 0, 0}};
  for (const Civil& c : bad)
    EXPECT_FALSE(DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms))
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "." << c.ms;
  // Unlike FromCivil, the constructor pulls each field into range by itself and carries nothing
  // over: 25:61:-3 becomes 23:59:00 on the same day, not a time on the next one.
  EXPECT_EQ(DateTime(2023, 2, 30), DateTime(2023, 2, 28));
  EXPECT_EQ(DateTime(2023, 13, 5), DateTime(2023, 12, 5));
  EXPECT_EQ(DateTime(2023, 6, 1, 25, 61, -3), DateTime(2023, 6, 1, 23, 59, 0));
}

TEST(DateTime, ArithmeticCrossesBoundariesAndSaturates) {
  const DateTime newYear(2025, 1, 1, 0, 30);
  const DateTime before = newYear - TimeSpan::FromHours(25);
  // From 00:30 on 1 January, 24 hours back is 00:30 on 31 December, and one more hour gives 23:30
  // on the 30th.
  ExpectFields(before, {2024, 12, 30, 23, 30, 0, 0});
  EXPECT_EQ(newYear - before, TimeSpan::FromHours(25));
  EXPECT_EQ(before + TimeSpan::FromHours(25), newYear);
  EXPECT_EQ(DateTime(2024, 2, 28, 12) + TimeSpan::FromDays(1), DateTime(2024, 2, 29, 12));
  EXPECT_EQ(DateTime(2023, 2, 28, 12) + TimeSpan::FromDays(1), DateTime(2023, 3, 1, 12));
  EXPECT_EQ(newYear.Date(), DateTime(2025, 1, 1));
  EXPECT_EQ(newYear.TimeOfDay(), TimeSpan::FromMinutes(30));
  EXPECT_LT(before, newYear);
  EXPECT_EQ(DateTime::MaxValue() + TimeSpan::FromDays(1), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue() - TimeSpan::FromSeconds(1), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue() + TimeSpan(std::numeric_limits<std::int64_t>::max()), DateTime::MaxValue());
  // The smallest 64-bit value has no positive counterpart, so subtracting it cannot be done by
  // negating and adding. The result must still end at the maximum.
  EXPECT_EQ(DateTime::MinValue() - TimeSpan(std::numeric_limits<std::int64_t>::min()), DateTime::MaxValue());
}

TEST(TimeSpan, FactoriesTotalsAndComponents) {
  EXPECT_EQ(TimeSpan::FromHours(-25).Ticks(), -25 * TimeSpan::TicksPerHour);
  // One second is 10 million ticks, so a tick is 100 nanoseconds.
  EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::FromMinutes(1) + TimeSpan::FromSeconds(30), TimeSpan::FromSeconds(90));
  EXPECT_DOUBLE_EQ(TimeSpan::FromDays(1).TotalSeconds(), 86400.0);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
  // The components are what remains after the larger units are taken out: Hours gives 2 here, not
  // 26.
  const TimeSpan t = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
                     TimeSpan::FromSeconds(4) + TimeSpan::FromMilliseconds(5);
  EXPECT_EQ(t.Days(), 1);
  EXPECT_EQ(t.Hours(), 2);
  EXPECT_EQ(t.Minutes(), 3);
  EXPECT_EQ(t.Seconds(), 4);
  EXPECT_EQ(t.Milliseconds(), 5);
  // Division truncates towards zero and both parts keep the sign: -90 minutes reads as -1 hour and
  // -30 minutes, not -2 hours and +30.
  const TimeSpan negative = TimeSpan::FromMinutes(-90);
  EXPECT_EQ(negative.Hours(), -1);
  EXPECT_EQ(negative.Minutes(), -30);
  EXPECT_EQ(-negative, TimeSpan::FromMinutes(90));
  // Values a bad save or a bad computation could produce: no overflow, no undefined behaviour.
  EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).Ticks(), 0);
  // Converting a double this large to an integer is undefined in C++, so the range has to be
  // tested before the cast.
  EXPECT_EQ(TimeSpan::FromDays(1e300).Ticks(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(TimeSpan::FromDays(-1e300).Ticks(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ((TimeSpan(std::numeric_limits<std::int64_t>::max()) + TimeSpan(1)).Ticks(),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ((-TimeSpan(std::numeric_limits<std::int64_t>::min())).Ticks(), std::numeric_limits<std::int64_t>::max());
}

TEST(DateTime, IsoTextRoundTrips) {
  // The extra 1234567 ticks are 0.1234567 s, so the seven fraction digits hold a tick count
  // without loss.
  const DateTime t = DateTime(2024, 3, 5, 7, 8, 9) + TimeSpan(1234567);
  EXPECT_EQ(t.ToIsoString(), "2024-03-05T07:08:09.1234567");
  EXPECT_EQ(DateTime().ToIsoString(), "0001-01-01T00:00:00.0000000");
  EXPECT_EQ(DateTime::MaxValue().ToIsoString(), "9999-12-31T23:59:59.9999999");
  for (const DateTime d : {t, DateTime(), DateTime::MaxValue(), DateTime(2000, 2, 29, 23, 59, 59, 999)})
    EXPECT_EQ(DateTime::ParseIso(d.ToIsoString()), d) << d.ToIsoString();
  EXPECT_EQ(DateTime::ParseIso("2024-03-05T07:08:09"), DateTime(2024, 3, 5, 7, 8, 9));
  // Fraction digits count from the left: ".5" is 500 ms, not 5 ticks.
  EXPECT_EQ(DateTime::ParseIso("2024-03-05T07:08:09.5"), DateTime(2024, 3, 5, 7, 8, 9, 500));
  EXPECT_EQ(DateTime::ParseIso("2024-03-05T07:08:09.123"), DateTime(2024, 3, 5, 7, 8, 9, 123));
}

TEST(DateTime, IsoParserRejectsAnythingElse) {
  // The shape is strict: fixed widths, a capital T, no zone, no surrounding spaces and at most
  // seven fraction digits. "+024" has the right width but would get past a number reader that
  // accepts signs. The rows from 2024-02-30 on have the right shape but impossible values.
  const char* bad[] = {
      "",
      "2024-03-05",
      "2024-03-05 07:08:09",
      "2024-3-05T07:08:09",
      "2024-03-05t07:08:09",
      "2024-03-05T07:08:09Z",
      "2024-03-05T07:08:09+01:00",
      "2024-03-05T07:08:09.",
      "2024-03-05T07:08:09.12345678",
      "2024-03-05T07:08:09,123",
      "2024-03-05T07:08:09.12a",
      " 2024-03-05T07:08:09",
      "2024-03-05T07:08:09 ",
      "+024-03-05T07:08:09",
      "2024-02-30T00:00:00",
      "2023-02-29T00:00:00",
      "2024-03-05T24:00:00",
      "2024-03-05T07:60:00",
      "2024-03-05T07:08:60",
      "0000-01-01T00:00:00",
      "2024-13-01T00:00:00",
      "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-03-05T07:08:09",  // full-width digits
  };
  for (const char* s : bad) EXPECT_FALSE(DateTime::ParseIso(s)) << '"' << s << '"';
}

TEST(LocalClock, EngineRegistersTheDeviceClockUnlessTestSetsOne) {
  Engine engine;
  LocalClock& first = LocalClock::Of(engine);
  EXPECT_NE(dynamic_cast<SystemLocalClock*>(&first), nullptr);
  EXPECT_EQ(&LocalClock::Of(engine), &first);

  Engine other;
  // The test keeps its own reference, so it can move the clock while the engine uses it. The
  // address check below shows that both see the same object.
  auto fixed = std::make_shared<FixedLocalClock>(DateTime(2024, 6, 1, 8));
  LocalClock::Register(other, fixed);
  EXPECT_EQ(&LocalClock::Of(other), fixed.get());
  fixed->Advance(TimeSpan::FromHours(25));
  EXPECT_EQ(LocalClock::Of(other).Now(), DateTime(2024, 6, 2, 9));
  fixed->Set(DateTime(2030, 1, 1));
  EXPECT_EQ(LocalClock::Of(other).Now(), DateTime(2030, 1, 1));
}

TEST(LocalClock, SystemClockShowsTheLocalWallClock) {
  // Read before the clock under test, so the gap cannot be negative. It holds whole seconds only,
  // so part of a second plus the running time is allowed for.
  const time_t before = time(nullptr);
  const DateTime now = SystemLocalClock().Now();
  tm local{};
  localtime_r(&before, &local);
  // The C library counts years from 1900 and months from 0.
  const DateTime expected(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
  const TimeSpan gap = now - expected;
  EXPECT_GE(gap, TimeSpan(0));
  EXPECT_LT(gap, TimeSpan::FromSeconds(5));
}

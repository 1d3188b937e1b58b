/*
 * Checks the calendar time type and the clocks that hand it out. Most cases go through text: a
 * string is parsed, changed or read field by field, and its printed form is compared, so parsing
 * and printing are tested first and the arithmetic tests lean on them. At builds values directly
 * from numbers where text would get in the way. The fake clock is driven by hand and needs no
 * waiting, while the system clock is compared with the C library's local time within a small
 * tolerance.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/core/Random.h"

namespace {

using engine::DateTime;
using engine::DayOfWeek;

// Builds a value from parts that the caller expects to be valid. The check is the non-fatal kind
// because a fatal gtest assertion cannot be used in a function that returns a value; on failure
// the test goes on with a default DateTime and the streamed date tells which call was wrong.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    const auto value = DateTime::FromParts(year, month, day, hour, minute, second);
    EXPECT_TRUE(value.has_value()) << year << "-" << month << "-" << day;
    return value.value_or(DateTime());
}

TEST(DateTimeText, WellFormedTextReadsBackToTheSameFieldsAndText) {
    struct Case {
        const char* text;
        int year, month, day, hour, minute, second;
    };
    const Case cases[] = {
        {"2026-12-23 14:05:09", 2026, 12, 23, 14, 5, 9},
        {"0001-01-01 00:00:00", 1, 1, 1, 0, 0, 0},
        {"9999-12-31 23:59:59", 9999, 12, 31, 23, 59, 59},
        {"2024-02-29 12:00:00", 2024, 2, 29, 12, 0, 0},  // leap year
        {"2000-02-29 00:00:01", 2000, 2, 29, 0, 0, 1},   // divisible by 400
        {"1999-12-31 23:59:59", 1999, 12, 31, 23, 59, 59},
    };
    // ASSERT_TRUE stops at the first text that fails to parse, since the field checks after it
    // would only compare a default value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(c.text, parsed));
        EXPECT_EQ(parsed.Year(), c.year);
        EXPECT_EQ(parsed.Month(), c.month);
        EXPECT_EQ(parsed.Day(), c.day);
        EXPECT_EQ(parsed.Hour(), c.hour);
        EXPECT_EQ(parsed.Minute(), c.minute);
        EXPECT_EQ(parsed.Second(), c.second);
        EXPECT_EQ(parsed.ToString(), c.text);
    }
}

TEST(DateTimeText, RejectsAnythingButTheOneFormAndLeavesTheTargetAlone) {
    // The explicit length of 20 keeps the NUL: the text is 19 characters long, and building the
    // string from the literal alone would stop at the NUL and give a valid date. The last case
    // cuts the same string to 18 characters, which drops the final digit of the seconds.
    const std::string withNul("2026-12-23 14:05:09\0", 20);
    const std::string_view cases[] = {
        "",
        "garbage",
        "2026-12-23",           // date only
        "14:05:09",             // time only
        "2026-12-23T14:05:09",  // other separator
        "2026/12/23 14:05:09",
        " 2026-12-23 14:05:09",  // surrounding space
        "2026-12-23 14:05:09 ",
        "2026-1-23 14:05:09",  // single-digit field
        "2026-12-23 4:05:09 ",
        "+026-12-23 14:05:09",  // sign
        "2026-12-23 14:05:0x",
        "12/23/2026 2:05:09 PM",  // a culture-dependent form
        "23/12/2026 14:05:09",
        "0000-01-01 00:00:00",  // year 0 is out of range
        "2026-00-10 00:00:00",
        "2026-13-01 00:00:00",
        "2026-12-00 00:00:00",
        "2026-04-31 00:00:00",  // April has 30 days
        "2026-02-29 00:00:00",  // not a leap year
        "1900-02-29 00:00:00",  // century, not divisible by 400
        "2026-12-23 24:00:00",
        "2026-12-23 14:60:00",
        "2026-12-23 14:05:60",  // leap seconds are not represented
        "2026-12-23 14:05:09.5",
        withNul,  // embedded NUL after a valid prefix
        std::string_view(withNul).substr(0, 18),
    };
    // The sentinel is neither the default value nor the date of a case below, so a parser that
    // resets its output or fills in some fields before it fails is caught by the comparison.
    const DateTime sentinel = At(2001, 2, 3, 4, 5, 6);
    for (const auto text : cases) {
        SCOPED_TRACE(std::string(text));
        DateTime out = sentinel;
        EXPECT_FALSE(DateTime::TryParse(text, out));
        EXPECT_EQ(out, sentinel);
    }
}

TEST(DateTimeText, EveryValueRoundTripsThroughItsText) {
    engine::Random random(20261223);
    DateTime previous;
    for (int i = 0; i < 20000; ++i) {
        // Two draws are combined because a single int cannot span the range in seconds. The top is
        // about 2^30 * 293 = 314,606,354,432, just under the 315,537,897,599 seconds between
        // MinValue and MaxValue, so no value saturates. The cast must come before the
        // multiplication, which would overflow a 32-bit int.
        const DateTime value = DateTime::MinValue().AddSeconds(
            static_cast<std::int64_t>(random.Range(0, 1 << 30)) * 293 + random.Range(0, 293));
        // Starting from the previous value instead of the default shows up a parse that reports
        // success without writing its result.
        DateTime parsed = previous;
        ASSERT_TRUE(DateTime::TryParse(value.ToString(), parsed)) << value.ToString();
        ASSERT_EQ(parsed, value) << value.ToString();
        previous = value;
    }
    // The random values stop short of the upper end, so both limits are tried on their own.
    for (const DateTime edge : {DateTime::MinValue(), DateTime::MaxValue()}) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(edge.ToString(), parsed));
        EXPECT_EQ(parsed, edge);
    }
}

TEST(DateTimeArithmetic, AddingSecondsAndDaysFollowsTheCalendar) {
    // A row uses either seconds or days, with the other left at 0.
    struct Case {
        const char* start;
        std::int64_t seconds;
        std::int64_t days;
        const char* expected;
    };
    const Case cases[] = {
        {"2026-12-31 23:59:59", 1, 0, "2027-01-01 00:00:00"},
        {"2027-01-01 00:00:00", -1, 0, "2026-12-31 23:59:59"},
        {"2024-02-28 12:00:00", 0, 1, "2024-02-29 12:00:00"},
        {"2023-02-28 12:00:00", 0, 1, "2023-03-01 12:00:00"},
        {"2024-03-01 00:00:00", -86400, 0, "2024-02-29 00:00:00"},
        {"2026-12-23 14:05:09", 24 * 3600, 0, "2026-12-24 14:05:09"},
        {"2026-12-23 14:05:09", 0, -365, "2025-12-23 14:05:09"},
        {"2026-12-23 14:05:09", 0, 7, "2026-12-30 14:05:09"},
        {"2026-12-23 14:05:09", 3600 * 5 + 61, 0, "2026-12-23 19:06:10"},
        {"2000-01-01 00:00:00", 0, 146097, "2400-01-01 00:00:00"},  // one 400-year cycle
        // The range ends saturate instead of wrapping or leaving 0001..9999.
        {"9999-12-31 23:59:58", 10, 0, "9999-12-31 23:59:59"},
        {"0001-01-01 00:00:05", -10, 0, "0001-01-01 00:00:00"},
        {"2026-12-23 14:05:09", INT64_MAX, 0, "9999-12-31 23:59:59"},
        {"2026-12-23 14:05:09", INT64_MIN, 0, "0001-01-01 00:00:00"},
        {"2026-12-23 14:05:09", 0, INT64_MAX, "9999-12-31 23:59:59"},
        {"2026-12-23 14:05:09", 0, INT64_MIN, "0001-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.seconds) + "s + " +
                     std::to_string(c.days) + "d");
        DateTime start;
        ASSERT_TRUE(DateTime::TryParse(c.start, start));
        // Days win when they are not 0, so a row with both set would have its seconds ignored.
        const DateTime result = c.days != 0 ? start.AddDays(c.days) : start.AddSeconds(c.seconds);
        EXPECT_EQ(result.ToString(), c.expected);
    }
}

TEST(DateTimeArithmetic, DifferencesOrderingDatePartAndWeekDay) {
    const DateTime a = At(2026, 12, 23, 14, 5, 9);
    const DateTime b = At(2027, 1, 1, 0, 0, 0);
    // From 14:05:09 on the 23rd to midnight is 9:54:51, and from the 24th to January 1st is 8 more
    // days.
    EXPECT_EQ(b.SecondsSince(a), 8 * 86400 + 9 * 3600 + 54 * 60 + 51);
    EXPECT_EQ(a.SecondsSince(b), -b.SecondsSince(a));
    EXPECT_EQ(a.AddSeconds(b.SecondsSince(a)), b);
    // Years 1 to 9999 hold 3,652,059 days; times 86,400, less one because the last value is
    // 23:59:59. The result needs 64 bits.
    EXPECT_EQ(DateTime::MaxValue().SecondsSince(DateTime::MinValue()), 315537897599);

    // Ordering follows time, not text or field-by-field accidents.
    EXPECT_LT(a, b);
    // The earlier date has the larger month, day, hour, minute and second, so only a comparison
    // that puts the year first passes.
    EXPECT_LT(At(2026, 12, 31, 23, 59, 59), At(2027, 1, 1));
    // Unpadded text would sort month 10 before month 2.
    EXPECT_LT(At(2026, 2, 1), At(2026, 10, 1));
    EXPECT_EQ(a, At(2026, 12, 23, 14, 5, 9));
    EXPECT_NE(a, a.AddSeconds(1));

    EXPECT_EQ(a.Date().ToString(), "2026-12-23 00:00:00");
    // Taking the date part a second time changes nothing.
    EXPECT_EQ(a.Date().Date(), a.Date());

    // The sample includes both ends of the range and a leap day, where an offset error in the day
    // count would show.
    struct Day {
        DateTime date;
        DayOfWeek expected;
    };
    const Day days[] = {
        {At(2026, 12, 23), DayOfWeek::Wednesday}, {At(2000, 1, 1), DayOfWeek::Saturday},
        {At(1970, 1, 1), DayOfWeek::Thursday},    {At(2024, 2, 29), DayOfWeek::Thursday},
        {At(1, 1, 1), DayOfWeek::Monday},         {At(9999, 12, 31), DayOfWeek::Friday},
        {At(2026, 12, 27), DayOfWeek::Sunday},
    };
    for (const auto& d : days) {
        EXPECT_EQ(d.date.WeekDay(), d.expected) << d.date.ToString();
    }
}

TEST(FakeClock, ReportsWhatItIsSetToAndMovesOnlyWhenAdvanced) {
    engine::FakeClock clock(At(2026, 12, 23, 23, 59, 0));
    // Reads go through the base class, as in code that is handed a Clock, while the changes are
    // made on the fake itself.
    const engine::Clock& asClock = clock;
    EXPECT_EQ(asClock.Now().ToString(), "2026-12-23 23:59:00");
    EXPECT_EQ(asClock.Now(), asClock.Now());
    // 90 seconds from 23:59:00 passes midnight, so the date has to move along with the time.
    clock.AdvanceSeconds(90);
    EXPECT_EQ(asClock.Now().ToString(), "2026-12-24 00:00:30");
    clock.AdvanceDays(-2);
    EXPECT_EQ(asClock.Now().ToString(), "2026-12-22 00:00:30");
    clock.Set(At(2030, 6, 1, 8));
    EXPECT_EQ(asClock.Now().ToString(), "2030-06-01 08:00:00");
}

TEST(SystemClock, GivesTheLocalWallClock) {
    const engine::SystemClock clock;
    // The reference is read before the clock under test, so the drift cannot be negative while the
    // system time runs forward.
    const std::time_t before = std::time(nullptr);
    const DateTime now = clock.Now();
    std::tm local{};
    ASSERT_NE(localtime_r(&before, &local), nullptr);
    // tm_year counts from 1900 and tm_mon from 0. A tm may report second 60, which DateTime does
    // not represent, so it is clamped to 59.
    const DateTime expected = At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                 local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    const std::int64_t drift = now.SecondsSince(expected);
    EXPECT_GE(drift, 0);
    // Both readings are whole seconds, so a second may tick over between them; 2 leaves room for a
    // slow run.
    EXPECT_LE(drift, 2);
}

}  // namespace

/*
 * Turns calendar fields into one count of seconds since 0001-01-01 00:00:00 and back again.
 * DaysFromCivil and CivilFromDays do the calendar work on days counted from 1970, and
 * kDaysAtYearOne shifts between that origin and the one m_serial uses. Input from FromParts, and
 * from TryParse which ends in it, is checked field by field before a serial is built. The
 * arithmetic methods clamp instead, so m_serial stays within [0, kMaxSerial] and the getters need
 * no checks of their own.
 */
#include "engine/core/DateTime.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12), and back.
// Exact integer arithmetic over 400-year eras.
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<std::int64_t>(year - era * 400);                            // [0, 399]
    // (153 * m + 2) / 5 is the number of days before March-based month m: April (m = 1) gives 31,
    // May (m = 2) gives 61.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // [0, 365]
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(std::int64_t days) {
    days += 719468;
    // Integer division truncates towards zero; the offset makes it round down for negative day
    // counts.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;  // [0, 146096]
    // Takes the leap days out before dividing by 365. On the era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;  // March-based month [0, 11]
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

constexpr std::int64_t kDaysAtYearOne = DaysFromCivil(1, 1, 1);
constexpr std::int64_t kDaySeconds = 86400;
constexpr std::int64_t kMaxSerial = (DaysFromCivil(9999, 12, 31) - kDaysAtYearOne) * kDaySeconds + 86399;

constexpr bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Reads `count` ASCII digits at `pos`; false on anything else.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
    int result = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    value = result;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // The month has to pass before DaysInMonth runs, because that uses month - 1 as an array
    // index.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, month, day) - kDaysAtYearOne;
    return DateTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::MaxValue() {
    return DateTime(kMaxSerial);
}

DateTime DateTime::FromSerialSaturated(std::int64_t serial) {
    if (serial < 0) return MinValue();
    if (serial > kMaxSerial) return MaxValue();
    return DateTime(serial);
}

int DateTime::Year() const {
    return CivilFromDays(m_serial / kSecondsPerDay + kDaysAtYearOne).year;
}
int DateTime::Month() const {
    return CivilFromDays(m_serial / kSecondsPerDay + kDaysAtYearOne).month;
}
int DateTime::Day() const {
    return CivilFromDays(m_serial / kSecondsPerDay + kDaysAtYearOne).day;
}

DayOfWeek DateTime::WeekDay() const {
    // 1970-01-01 was a Thursday; days here are never before 0001-01-01.
    const std::int64_t daysSince1970 = m_serial / kSecondsPerDay + kDaysAtYearOne;
    // The remainder can be negative, hence the + 7; the + 4 puts Thursday at its enum value. For
    // 0001-01-01 the remainder is -3, and (-3 + 7 + 4) % 7 = 1, Monday.
    const std::int64_t index = ((daysSince1970 % 7) + 7 + 4) % 7;
    return static_cast<DayOfWeek>(index);
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    // m_serial is within [0, kMaxSerial], so these comparisons cannot overflow.
    if (seconds > kMaxSerial - m_serial) return MaxValue();
    if (seconds < -m_serial) return MinValue();
    return DateTime(m_serial + seconds);
}

DateTime DateTime::AddDays(std::int64_t days) const {
    // The whole range is about 3.65 million days; anything larger saturates
    // before the multiplication could overflow.
    constexpr std::int64_t kLimit = kMaxSerial / kSecondsPerDay + 1;
    // kLimit is one day more than the range spans, so a count that gets past both tests still fits
    // the multiplication, and FromSerialSaturated clamps the sum.
    if (days > kLimit) return MaxValue();
    if (days < -kLimit) return MinValue();
    return FromSerialSaturated(m_serial + days * kSecondsPerDay);
}

std::string DateTime::ToString() const {
    const Civil c = CivilFromDays(m_serial / kSecondsPerDay + kDaysAtYearOne);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(),
                  Minute(), Second());
    return buffer;
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
    // "YYYY-MM-DD HH:MM:SS"
    //  0123456789012345678
    if (text.size() != 19) return false;
    // Indexing is in bounds only because the length was checked first; ReadDigits relies on the
    // same check.
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
        !ReadDigits(text, 17, 2, second)) {
        return false;
    }
    // Digits alone don't make a date: "2023-02-30 00:00:00" gets this far and is rejected here,
    // before `out` is touched.
    const std::optional<DateTime> parsed = FromParts(year, month, day, hour, minute, second);
    if (!parsed) return false;
    out = *parsed;
    return true;
}

}  // namespace engine

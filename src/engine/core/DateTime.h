#pragma once
// A local (wall-clock) date and time to the second, proleptic Gregorian,
// years 0001..9999. It carries no time zone: arithmetic is plain calendar
// arithmetic, so a day is always 86 400 seconds even across a clock change.
//
// The text form is fixed and culture-independent, "YYYY-MM-DD HH:MM:SS"
// (e.g. "2026-12-23 14:05:09"). Every value prints to it and reads back
// exactly; this is the form stored in the key-value store.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    // 0001-01-01 00:00:00.
    constexpr DateTime() = default;

    // Nothing when a field is out of range (month 13, 30 February, 24:00:00,
    // a leap second, a year outside 1..9999).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    static DateTime MinValue() { return DateTime(0); }
    static DateTime MaxValue();

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const { return static_cast<int>(SecondOfDay() / 3600); }
    int Minute() const { return static_cast<int>(SecondOfDay() / 60 % 60); }
    int Second() const { return static_cast<int>(SecondOfDay() % 60); }
    DayOfWeek WeekDay() const;

    // Midnight at the start of the same day.
    DateTime Date() const { return DateTime(m_serial - SecondOfDay()); }

    // Both saturate at MinValue/MaxValue rather than wrap.
    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime AddDays(std::int64_t days) const;

    // Seconds from `earlier` to this value; negative when `earlier` is later.
    std::int64_t SecondsSince(const DateTime& earlier) const { return m_serial - earlier.m_serial; }

    auto operator<=>(const DateTime&) const = default;

    // "YYYY-MM-DD HH:MM:SS".
    std::string ToString() const;
    // Accepts exactly the form ToString writes: no surrounding spaces, no other
    // separators, two-digit fields, a valid calendar date. On failure returns
    // false and leaves `out` unchanged.
    static bool TryParse(std::string_view text, DateTime& out);

private:
    static constexpr std::int64_t kSecondsPerDay = 86400;

    // Seconds since 0001-01-01 00:00:00; always within [0, MaxValue].
    explicit constexpr DateTime(std::int64_t serial) : m_serial(serial) {}
    static DateTime FromSerialSaturated(std::int64_t serial);
    std::int64_t SecondOfDay() const { return m_serial % kSecondsPerDay; }

    std::int64_t m_serial = 0;
};

}  // namespace engine

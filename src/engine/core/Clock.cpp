/*
 * Supplies local time either from the system or from a stored value that tests can move.
 * SystemClock falls back to a default DateTime and logs when no valid date can be built; FakeClock
 * guards its value with a mutex on both reads and writes.
 */
#include "engine/core/Clock.h"

#include <ctime>

#include "engine/core/Log.h"

namespace engine {

DateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        Log::Error("Clock: the local time could not be read; using 0001-01-01 00:00:00");
        return DateTime();
    }
    // tm_sec may be 60 during a leap second; hold it at :59.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    const auto value = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                           local.tm_hour, local.tm_min, second);
    if (!value) {
        Log::Errorf("Clock: the local time (year {}) is outside 0001..9999; using 0001-01-01 00:00:00",
                    local.tm_year + 1900);
        return DateTime();
    }
    return *value;
}

DateTime FakeClock::Now() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

void FakeClock::Set(DateTime now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now = now;
}

void FakeClock::AdvanceSeconds(std::int64_t seconds) {
    // Held across the read and the write, so two threads advancing at once both count.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now = m_now.AddSeconds(seconds);
}

void FakeClock::AdvanceDays(std::int64_t days) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now = m_now.AddDays(days);
}

}  // namespace engine

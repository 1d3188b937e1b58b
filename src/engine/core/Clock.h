#pragma once
// Where the game asks for the local date and time. Everything dated (daily
// rewards, chest timers, screenshots) goes through a Clock so tests and bot
// runs can pin and move time.
#include <cstdint>
#include <mutex>

#include "engine/core/DateTime.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time, to the second.
    virtual DateTime Now() const = 0;
};

// The device's wall clock in its local time zone.
class SystemClock final : public Clock {
public:
    DateTime Now() const override;
};

// A clock that only moves when told to. Safe to read from any thread.
class FakeClock final : public Clock {
public:
    explicit FakeClock(DateTime start = DateTime()) : m_now(start) {}

    DateTime Now() const override;
    void Set(DateTime now);
    void AdvanceSeconds(std::int64_t seconds);
    void AdvanceDays(std::int64_t days);

private:
    mutable std::mutex m_mutex;
    DateTime m_now;
};

}  // namespace engine

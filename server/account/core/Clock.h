#pragma once

#include <chrono>
#include <string>

namespace punto::account {

// Where the service reads the time: the system's clock, or a clock a test moves.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SystemClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// "2026-12-24T23:05:09Z": how times are stored (they sort as text).
std::string isoTime(Clock::TimePoint time);
// "2026-12-24 23:05": how the service shows a time to a player, in its own time zone.
std::string shownTime(Clock::TimePoint time, std::chrono::minutes utcOffset);
// "2026-12-24": the calendar day a time falls on in the service's time zone.
std::string calendarDay(Clock::TimePoint time, std::chrono::minutes utcOffset);
// The day before a calendar day.
std::string dayBefore(const std::string& day);
// The machine's own offset from UTC now (the default time zone of the service).
std::chrono::minutes localUtcOffset();

} // namespace punto::account

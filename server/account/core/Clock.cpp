/*
 * Turns time points into the texts the service stores, shows and counts days by. The formatters
 * share one conversion to UTC fields; those for a local time shift the time point by the offset
 * first, so 23:30 UTC at +120 minutes gives 01:30 on the next day.
 */
#include "server/account/core/Clock.h"

#include <ctime>
#include <fmt/format.h>

namespace punto::account {

namespace {

std::tm utcFields(Clock::TimePoint time)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm fields {};
    gmtime_r(&seconds, &fields);
    return fields;
}

} // namespace

std::string isoTime(Clock::TimePoint time)
{
    std::tm t = utcFields(time);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                       t.tm_min, t.tm_sec);
}

std::string shownTime(Clock::TimePoint time, std::chrono::minutes utcOffset)
{
    std::tm t = utcFields(time + utcOffset);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
}

std::string calendarDay(Clock::TimePoint time, std::chrono::minutes utcOffset)
{
    std::tm t = utcFields(time + utcOffset);
    return fmt::format("{:04}-{:02}-{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string dayBefore(const std::string& day)
{
    std::tm t {};
    // Text that does not give three numbers returns an empty string.
    if (std::sscanf(day.c_str(), "%4d-%2d-%2d", &t.tm_year, &t.tm_mon, &t.tm_mday) != 3)
        return {};
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // May leave day 0, which timegm normalises: "2026-03-01" becomes March 0 and comes out as
    // "2026-02-28".
    t.tm_mday -= 1;
    t.tm_hour = 12;
    std::time_t seconds = timegm(&t);
    return calendarDay(std::chrono::system_clock::from_time_t(seconds), std::chrono::minutes(0));
}

std::chrono::minutes localUtcOffset()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds and includes daylight saving, so the result can differ between
    // summer and winter.
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

} // namespace punto::account

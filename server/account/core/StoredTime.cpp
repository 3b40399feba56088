/*
 * Turns stored or received text into times and row ids, strictly: text that does not fit the form
 * gives nullopt rather than a guess. The caller decides what that means, as shownStoredTime does
 * by showing the text unchanged.
 */
#include "server/account/core/StoredTime.h"

#include <chrono>
#include <cstdint>

namespace punto::account {

namespace {

// The number of `count` digits at `at`, or -1.
int digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    // The range must lie inside the text, as the loop does not check it; storedTime tests the
    // length of 20 first. "42" is built as 4, then 4 * 10 + 2.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<Clock::TimePoint> storedTime(std::string_view iso)
{
    using namespace std::chrono;
    // "YYYY-MM-DDTHH:MM:SSZ"
    if (iso.size() != 20 || iso[4] != '-' || iso[7] != '-' || iso[10] != 'T' || iso[13] != ':' || iso[16] != ':'
        || iso[19] != 'Z')
        return std::nullopt;
    // The offsets skip the separators checked above. A sign or a space in a field gives -1 and
    // refuses the whole text.
    int fields[] {digitsAt(iso, 0, 4), digitsAt(iso, 5, 2), digitsAt(iso, 8, 2),
                  digitsAt(iso, 11, 2), digitsAt(iso, 14, 2), digitsAt(iso, 17, 2)};
    for (int field : fields)
        if (field < 0)
            return std::nullopt;
    year_month_day date {year(fields[0]), month(static_cast<unsigned>(fields[1])), day(static_cast<unsigned>(fields[2]))};
    // ok() knows the length of each month, so "2026-02-30" is refused. A seconds field of 60 is
    // refused as well.
    if (!date.ok() || fields[3] > 23 || fields[4] > 59 || fields[5] > 59)
        return std::nullopt;
    return time_point_cast<Clock::TimePoint::duration>(sys_days(date) + hours(fields[3]) + minutes(fields[4])
                                                       + seconds(fields[5]));
}

std::string shownStoredTime(std::string_view iso, std::chrono::minutes utcOffset)
{
    std::optional<Clock::TimePoint> time = storedTime(iso);
    return time ? shownTime(*time, utcOffset) : std::string(iso);
}

std::optional<std::int64_t> rowId(std::string_view text)
{
    // Eighteen digits stay below the 64-bit limit of about 9.2 * 10^18, so the sum below cannot
    // overflow. Leading zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace punto::account

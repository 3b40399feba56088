// Stored times and row ids read back from their texts; anything else reads as none.
#include "server/account/core/StoredTime.h"

#include <gtest/gtest.h>

namespace punto::account {
namespace {

using namespace std::chrono_literals;

TEST(StoredTime, readsWhatIsoTimeWritesAndNothingElse)
{
    Clock::TimePoint time = std::chrono::system_clock::from_time_t(1772445600) + 59s; // 2026-03-02 10:00:59
    ASSERT_EQ(isoTime(time), "2026-03-02T10:00:59Z");
    EXPECT_EQ(storedTime(isoTime(time)), time);
    EXPECT_EQ(storedTime("2028-02-29T23:59:59Z"), storedTime("2028-03-01T00:00:00Z").value() - 1s);
    for (const char* text : {"", "2026-03-02", "2026-03-02 10:00:59Z", "2026-02-30T10:00:00Z", "2026-13-01T10:00:00Z",
                             "2026-03-02T24:00:00Z", "2026-03-02T10:00:5xZ", "2026-03-02T10:00:59", "2026-03-02T10:00:59Z "})
        EXPECT_FALSE(storedTime(text)) << text;
    // A text that does not read is shown as it is, not hidden.
    EXPECT_EQ(shownStoredTime("yesterday", 9h), "yesterday");
    EXPECT_EQ(shownStoredTime("2026-03-02T15:30:00Z", 9h), "2026-03-03 00:30");
}

TEST(StoredTime, rowIdsAreDecimalDigitsOnly)
{
    EXPECT_EQ(rowId("42"), 42);
    EXPECT_EQ(rowId("007"), 7);
    EXPECT_EQ(rowId("999999999999999999"), 999999999999999999);
    for (const char* text : {"", "-1", "+1", " 1", "1 ", "1.0", "0x1", "1e3", "9999999999999999999"})
        EXPECT_FALSE(rowId(text)) << text;
}

} // namespace
} // namespace punto::account

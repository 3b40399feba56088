/*
 * Checks naturalLess pair by pair and as the comparator of std::sort. Digit runs compare by their
 * value and letters without case, while byte order settles pairs that are otherwise equal.
 */
#include "engine/platform/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(NaturalOrder, PairsCompareAsAPersonWould)
{
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // The last pair compares a text with itself and must give false, since std::sort needs a
    // strict order.
    const Case cases[] = {
        { "2", "10", true },
        { "10", "2", false },
        { "Avatar9", "Avatar10", true },
        { "a", "B", true }, // letters ignore case
        { "B", "a", false },
        { "x2y10", "x2y9", false },
        { "007", "7", true }, // same number: falls back to byte order, so the order is total
        { "7", "007", false },
        { "", "0", true },
        { "card", "card1", true },
        { "99999999999999999999999", "100000000000000000000000", true }, // longer than any integer type
        { "same", "same", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(naturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(NaturalOrder, SortsAFolderListing)
{
    std::vector<std::string> names { "10", "1", "Emoji_12", "2", "Emoji_2", "emoji_3", "21", "3" };
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return naturalLess(a, b); });
    // The prefixes match without case, so 2, 3 and 12 decide; byte order would give Emoji_12,
    // Emoji_2, emoji_3.
    EXPECT_EQ(names, (std::vector<std::string> { "1", "2", "3", "10", "21", "Emoji_2", "emoji_3", "Emoji_12" }));
}

} // namespace
} // namespace engine

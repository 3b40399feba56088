/*
 * Checks the shoe's win counters and the colours given to road marks and next-win indicators. The
 * counter tests feed Player and Banker results through one helper, then compare the ratio text or
 * the zeros left by a clear. The colour tests hold no state: they pass a side, a code or a set of
 * three codes and compare the colours returned.
 */
#include "client/scoreboard/placement/MarkColour.h"
#include "client/scoreboard/placement/NextWinColours.h"
#include "client/scoreboard/placement/ShoeCounters.h"

#include <gtest/gtest.h>

namespace punto {
namespace {

ShoeCounters countersOf(int players, int others)
{
    ShoeCounters counters;
    CardWinCountModel player;
    player.UserType = UserType::PLAYER;
    CardWinCountModel banker;
    banker.UserType = UserType::BANKER;
    for (int result = 0; result < players; ++result)
        counters.count(player);
    for (int result = 0; result < others; ++result)
        counters.count(banker);
    return counters;
}

TEST(ShoeCounters, RatioTextsShowTheCounterAndItsShareWithTwoDecimals)
{
    struct RatioCase {
        int players;
        int others;
        const char* text;
    };
    // The share is the counter over all rounds: 3 Player and 9 Banker results give 3 / 12, so
    // 25.00 %. With 2 of 3 the text ends in .67, which pins rounding instead of cutting off.
    const RatioCase cases[] = {
        { 3, 9, "3(25.00 %)" },
        { 1, 2, "1(33.33 %)" },
        { 2, 1, "2(66.67 %)" },
        { 1, 0, "1(100.00 %)" },
        { 0, 5, "0(0.00 %)" },
        { 1, 79, "1(1.25 %)" },
        // No rounds yet: the share has no value, and reads as nothing won.
        { 0, 0, "0(0.00 %)" },
    };
    for (const RatioCase& ratioCase : cases) {
        ShoeCounters counters = countersOf(ratioCase.players, ratioCase.others);
        EXPECT_EQ(counters.ratioText(ShoeCounter::Player), ratioCase.text)
            << ratioCase.players << " of " << ratioCase.players + ratioCase.others;
    }
}

TEST(ShoeCounters, ClearZeroesEveryCounter)
{
    // Both counters and the round total start above zero, otherwise the zeros below would prove
    // nothing about clear.
    ShoeCounters counters = countersOf(4, 3);
    counters.clear();
    EXPECT_EQ(counters.rounds(), 0);
    EXPECT_EQ(counters.valueOf(ShoeCounter::Player), 0);
    EXPECT_EQ(counters.valueOf(ShoeCounter::Banker), 0);
    EXPECT_EQ(counters.ratioText(ShoeCounter::Banker), "0(0.00 %)");
}

TEST(MarkColours, FollowTheSideAndTheCode)
{
    EXPECT_EQ(bigRoadColourOf(UserType::BANKER), (MarkColour { 224, 23, 0, 255 }));
    EXPECT_EQ(bigRoadColourOf(UserType::TIE), (MarkColour { 1, 180, 0, 255 }));
    EXPECT_EQ(bigRoadColourOf(UserType::PLAYER), (MarkColour { 0, 66, 255, 255 }));
    EXPECT_EQ(bigRoadColourOf(UserType::NONE), mark_colours::Transparent);

    // Codes match by exact case, so "b" is as unknown as an empty code and gives no visible mark.
    EXPECT_EQ(derivedRoadColourOf("R"), mark_colours::Red);
    EXPECT_EQ(derivedRoadColourOf("B"), mark_colours::Blue);
    EXPECT_EQ(derivedRoadColourOf("b"), mark_colours::Transparent);
    EXPECT_EQ(derivedRoadColourOf(""), mark_colours::Transparent);
}

TEST(NextWinColours, AnythingButRedShowsBlue)
{
    NextWin next { .BERR = "R", .SRR = "B", .CPR = "" };
    EXPECT_EQ(NextWinColours::of(next), (NextWinColours { mark_colours::Red, mark_colours::Blue, mark_colours::Blue }));
    // A missing code and a lower-case "r" both show blue, whereas derivedRoadColourOf turns an
    // unknown code transparent.
    NextWin others { .BERR = std::nullopt, .SRR = "R", .CPR = "r" };
    EXPECT_EQ(NextWinColours::of(others), (NextWinColours { mark_colours::Blue, mark_colours::Red, mark_colours::Blue }));
}

} // namespace
} // namespace punto

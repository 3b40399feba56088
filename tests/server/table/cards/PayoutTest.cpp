/*
 * Checks what a bet brings back for a given area, stake and hand result. For a paid bet, credited
 * includes the returned stake and net is credited minus the stake, so a lost 100 gives 0 and -100.
 * A refused bet has its own status and zero for both amounts, which sets it apart from a loss.
 */
#include "server/table/cards/Payout.h"

#include <gtest/gtest.h>

#include <string>

namespace punto::table {
namespace {

// The two flags are the Player's pair and then the Banker's pair.
constexpr HandResult playerWins { UserType::PLAYER, false, false };
constexpr HandResult bankerWins { UserType::BANKER, false, false };
constexpr HandResult tie { UserType::TIE, false, false };
constexpr HandResult playerWinsBothPairs { UserType::PLAYER, true, true };
constexpr HandResult tieWithPlayerPair { UserType::TIE, true, false };
constexpr HandResult bankerWinsWithBankerPair { UserType::BANKER, false, true };

struct PayoutCase {
    BetOn area;
    std::int64_t stake;
    HandResult result;
    std::int64_t credited;
    std::int64_t net;
};

// All rows run inside one test, so a failure message has to name its row by area, stake, outcome
// and pairs.
std::string describe(const PayoutCase& c)
{
    return std::string(enumName(c.area)) + " " + std::to_string(c.stake) + " on " + std::string(enumName(c.result.outcome))
        + (c.result.playerPair ? " +PP" : "") + (c.result.bankerPair ? " +BP" : "");
}

TEST(Payout, EveryAreaAgainstEveryOutcome)
{
    // A tie hands Player and Banker stakes back. A tie bet wins eight times its stake and a pair
    // bet eleven times, the latter whoever wins the hand. The small Banker stakes pin the
    // rounding: 19 wins 18.05, cut to 18, so 37 is credited; 21 wins 19.95, cut to 19, so 40 is
    // credited; a stake of 1 wins nothing and only comes back.
    const PayoutCase cases[] = {
        { BetOn::PLAYER, 100, playerWins, 200, 100 },
        { BetOn::PLAYER, 100, bankerWins, 0, -100 },
        { BetOn::PLAYER, 100, tie, 100, 0 },
        { BetOn::PLAYER, 100, tieWithPlayerPair, 100, 0 },

        { BetOn::BANKER, 100, bankerWins, 195, 95 },
        { BetOn::BANKER, 10, bankerWins, 19, 9 },
        { BetOn::BANKER, 20, bankerWins, 39, 19 },
        { BetOn::BANKER, 1, bankerWins, 1, 0 },
        { BetOn::BANKER, 19, bankerWins, 37, 18 },
        { BetOn::BANKER, 21, bankerWins, 40, 19 },
        { BetOn::BANKER, 100, playerWins, 0, -100 },
        { BetOn::BANKER, 100, tie, 100, 0 },

        { BetOn::TIE, 100, tie, 900, 800 },
        { BetOn::TIE, 100, playerWins, 0, -100 },
        { BetOn::TIE, 100, bankerWinsWithBankerPair, 0, -100 },

        { BetOn::PLAYERPAIR, 100, playerWinsBothPairs, 1200, 1100 },
        { BetOn::PLAYERPAIR, 100, tieWithPlayerPair, 1200, 1100 },
        { BetOn::PLAYERPAIR, 100, bankerWinsWithBankerPair, 0, -100 },
        { BetOn::PLAYERPAIR, 100, tie, 0, -100 },

        { BetOn::BANKERPAIR, 100, bankerWinsWithBankerPair, 1200, 1100 },
        { BetOn::BANKERPAIR, 100, playerWinsBothPairs, 1200, 1100 },
        { BetOn::BANKERPAIR, 100, tieWithPlayerPair, 0, -100 },
        { BetOn::BANKERPAIR, 100, playerWins, 0, -100 },
    };
    for (const auto& c : cases) {
        const Payout paid = payoutFor(c.area, c.stake, c.result);
        EXPECT_EQ(paid.status, PayoutStatus::Paid) << describe(c);
        EXPECT_EQ(paid.credited, c.credited) << describe(c);
        EXPECT_EQ(paid.net, c.net) << describe(c);
    }
}

TEST(Payout, BankerWinIsNinetyFivePercentRoundedDown)
{
    // Integer division drops the fraction, which is rounding down for these positive stakes. The
    // product stays at or below 190000 here, so multiplying first cannot overflow.
    for (std::int64_t stake = 1; stake <= 2000; ++stake) {
        const Payout paid = payoutFor(BetOn::BANKER, stake, bankerWins);
        EXPECT_EQ(paid.net, stake * 95 / 100) << stake;
        EXPECT_EQ(paid.credited, stake + stake * 95 / 100) << stake;
    }
}

TEST(Payout, LargestStakePaysWithoutOverflow)
{
    // A pair bet credits the most, twelve times the stake. At MaxStake that is
    // 9223372036854775800, just 7 below the largest 64-bit signed value, so a limit higher by one
    // would overflow.
    EXPECT_EQ(payoutFor(BetOn::PLAYERPAIR, MaxStake, playerWinsBothPairs).credited, 12 * MaxStake);
    EXPECT_EQ(payoutFor(BetOn::TIE, MaxStake, tie).net, 8 * MaxStake);
    // 95% of a stake this large, worked out by hand: 768614336404564650 - ceil(768614336404564650 / 20).
    ASSERT_EQ(MaxStake, 768614336404564650);
    // The expected value is written out because MaxStake * 95 does not fit in 64 bits. A twentieth
    // of the stake is 38430716820228232.5, and rounding that up rounds the win down.
    EXPECT_EQ(payoutFor(BetOn::BANKER, MaxStake, bankerWins).net, 730183619584336417);
    EXPECT_EQ(payoutFor(BetOn::PLAYER, MaxStake, bankerWins).net, -MaxStake);
}

TEST(Payout, RefusedBetsPayNothing)
{
    struct Case {
        BetOn area;
        std::int64_t stake;
        UserType outcome;
        PayoutStatus status;
    };
    // Each row breaks a single rule, so the expected status does not depend on the order of the
    // checks. The stakes lie on both sides of the permitted range, and 42 stands for an area value
    // outside the enum's names.
    const Case cases[] = {
        { BetOn::PLAYER, 0, UserType::PLAYER, PayoutStatus::StakeNotPositive },
        { BetOn::BANKER, -10, UserType::PLAYER, PayoutStatus::StakeNotPositive },
        { BetOn::TIE, MaxStake + 1, UserType::TIE, PayoutStatus::StakeAboveLimit },
        { BetOn::PLAYERPAIR, std::numeric_limits<std::int64_t>::max(), UserType::TIE, PayoutStatus::StakeAboveLimit },
        { BetOn::NONE, 100, UserType::PLAYER, PayoutStatus::NoArea },
        { static_cast<BetOn>(42), 100, UserType::PLAYER, PayoutStatus::NoArea },
        { BetOn::PLAYER, 100, UserType::NONE, PayoutStatus::NoOutcome },
    };
    for (const auto& c : cases) {
        // Both pairs are set, so the oversized pair bet would win if it were not refused.
        const Payout paid = payoutFor(c.area, c.stake, { c.outcome, true, true });
        EXPECT_EQ(paid.status, c.status) << static_cast<int>(c.area) << " " << c.stake;
        EXPECT_EQ(paid.credited, 0);
        EXPECT_EQ(paid.net, 0);
    }
}

} // namespace
} // namespace punto::table

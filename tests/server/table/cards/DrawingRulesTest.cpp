#include "server/table/cards/DrawingRules.h"
#include "server/table/cards/Hand.h"
#include "server/table/cards/Shoe.h"

#include "tests/server/table/cards/RiggedShoe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace punto::table {
namespace {

using testing::cardWorth;
using testing::riggedShoe;

// The Banker's rule once the Player has drawn, as printed on the table card: a row per Banker
// total 0-7, a column per point of the Player's third card 0-9; D draws, S stands.
constexpr const char* BankerAfterPlayerDrew[8] = {
    "DDDDDDDDDD", // 0
    "DDDDDDDDDD", // 1
    "DDDDDDDDDD", // 2
    "DDDDDDDDSD", // 3
    "SSDDDDDDSS", // 4
    "SSSSDDDDSS", // 5
    "SSSSSSDDSS", // 6
    "SSSSSSSSSS", // 7
};

std::string describe(int player, int banker, std::optional<int> third)
{
    return "Player " + std::to_string(player) + ", Banker " + std::to_string(banker) + ", third "
        + (third ? std::to_string(*third) : std::string("none"));
}

// Every two-card Player total, two-card Banker total and Player third card (or none), dealt from
// a rigged shoe and checked against the published rules. Where the Player stands the case's
// third card is still next in the shoe: it must go to the Banker, or to nobody.
TEST(DrawingRules, EveryTotalAndThirdCardFollowsThePublishedTable)
{
    for (int player = 0; player <= 9; ++player) {
        for (int banker = 0; banker <= 9; ++banker) {
            for (int column = -1; column <= 9; ++column) {
                const std::optional<int> third = column < 0 ? std::nullopt : std::optional(column);
                SCOPED_TRACE(describe(player, banker, third));

                const bool natural = player >= 8 || banker >= 8;
                const bool playerDrawsExpected = !natural && player <= 5;
                if (banker <= 7) {
                    const bool tableSays = third ? BankerAfterPlayerDrew[banker][*third] == 'D' : banker <= 5;
                    EXPECT_EQ(bankerDraws(banker, third), tableSays);
                }
                if (!natural) {
                    EXPECT_EQ(playerDraws(player), playerDrawsExpected);
                }
                // A Player who draws always has a third card: "none" is only for one who stands.
                if (playerDrawsExpected && !third)
                    continue;

                const bool bankerDrawsExpected = !natural
                    && (playerDrawsExpected ? BankerAfterPlayerDrew[banker][*third] == 'D' : banker <= 5);
                const Card next = cardWorth(third.value_or(4), Suit::Spades);
                Shoe shoe = riggedShoe({ cardWorth(player), cardWorth(banker), cardWorth(0, Suit::Clubs),
                    cardWorth(0, Suit::Diamonds), next, cardWorth(3, Suit::Diamonds) });
                const auto hand = dealHand(shoe);
                ASSERT_TRUE(hand.has_value());

                EXPECT_EQ(hand->player.natural, player >= 8);
                EXPECT_EQ(hand->banker.natural, banker >= 8);
                EXPECT_EQ(hand->player.count, playerDrawsExpected ? 3u : 2u);
                EXPECT_EQ(hand->banker.count, bankerDrawsExpected ? 3u : 2u);
                if (playerDrawsExpected) {
                    EXPECT_EQ(hand->player.cards[2], next);
                } else if (bankerDrawsExpected) {
                    EXPECT_EQ(hand->banker.cards[2], next);
                }
            }
        }
    }
}

TEST(DrawingRules, TotalsOutsideZeroToNineStand)
{
    EXPECT_FALSE(playerDraws(-1));
    EXPECT_FALSE(playerDraws(10));
    EXPECT_FALSE(bankerDraws(-1, std::nullopt));
    EXPECT_FALSE(bankerDraws(0, 10));
    EXPECT_FALSE(bankerDraws(0, -1));
}

} // namespace
} // namespace punto::table

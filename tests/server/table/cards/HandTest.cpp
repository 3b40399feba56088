#include "server/table/cards/Hand.h"
#include "server/table/cards/Shoe.h"

#include "tests/server/table/cards/RiggedShoe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace punto::table {
namespace {

using testing::card;
using testing::riggedShoe;

std::vector<std::string> codesOf(std::span<const Card> cards)
{
    std::vector<std::string> codes;
    for (Card c : cards)
        codes.emplace_back(c.code());
    return codes;
}

struct HandCase {
    const char* name;
    std::vector<std::string_view> dealt; // in dealing order
    std::vector<std::string> player;
    std::vector<std::string> banker;
    int playerTotal;
    int bankerTotal;
    UserType outcome;
    bool playerNatural;
    bool bankerNatural;
    bool playerPair;
    bool bankerPair;
};

const HandCase handCases[] = {
    // A natural 9 on the Player's side stops the Banker's 5 from drawing.
    { "PlayerNatural", { "4S", "2H", "5D", "3C", "7H" }, { "4S", "5D" }, { "2H", "3C" }, 9, 5, UserType::PLAYER, true, false, false, false },
    // The Banker's natural 8 stops a Player on 0.
    { "BankerNaturalStopsPlayer", { "TS", "6H", "KD", "2C", "7H" }, { "TS", "KD" }, { "6H", "2C" }, 0, 8, UserType::BANKER, false, true, false, false },
    // Both natural on 8: a tie, nobody draws.
    { "NaturalTie", { "8S", "4H", "TD", "4C", "9H" }, { "8S", "TD" }, { "4H", "4C" }, 8, 8, UserType::TIE, true, true, false, true },
    // Player 3 draws a 2 (total 5); Banker 4 draws against a 2 and takes a 6 (total 0).
    { "PlayerDrawsBankerByTable", { "AS", "2H", "2D", "2C", "2S", "6H" }, { "AS", "2D", "2S" }, { "2H", "2C", "6H" }, 5, 0, UserType::PLAYER, false, false, false, true },
    // Player 2 draws an 8; Banker 3 stands against an 8.
    { "BankerThreeStandsOnEight", { "AS", "AH", "AD", "2C", "8S", "9H" }, { "AS", "AD", "8S" }, { "AH", "2C" }, 0, 3, UserType::BANKER, false, false, true, false },
    // Player stands on 7; Banker 5 draws as if alone, 9 + 5 = 14 counts as 4.
    { "PlayerStandsBankerDrawsOnFive", { "7S", "5H", "KD", "KC", "9S" }, { "7S", "KD" }, { "5H", "KC", "9S" }, 7, 4, UserType::PLAYER, false, false, false, false },
    // A ten and a king are not a pair; two sevens of different suits are.
    { "PairsNeedTheSameRank", { "TS", "7H", "KD", "7C", "2S", "4H" }, { "TS", "KD", "2S" }, { "7H", "7C", "4H" }, 2, 8, UserType::BANKER, false, false, false, true },
};

void PrintTo(const HandCase& handCase, std::ostream* out)
{
    *out << handCase.name;
}

class DealHandCases : public ::testing::TestWithParam<HandCase> { };

TEST_P(DealHandCases, DealsByTheRules)
{
    const HandCase& c = GetParam();
    Shoe shoe = riggedShoe(c.dealt);
    const auto hand = dealHand(shoe);
    ASSERT_TRUE(hand.has_value());
    EXPECT_EQ(codesOf(hand->player.dealt()), c.player);
    EXPECT_EQ(codesOf(hand->banker.dealt()), c.banker);
    EXPECT_EQ(hand->player.total, c.playerTotal);
    EXPECT_EQ(hand->banker.total, c.bankerTotal);
    EXPECT_EQ(hand->outcome, c.outcome);
    EXPECT_EQ(hand->player.natural, c.playerNatural);
    EXPECT_EQ(hand->banker.natural, c.bankerNatural);
    EXPECT_EQ(hand->playerPair, c.playerPair);
    EXPECT_EQ(hand->bankerPair, c.bankerPair);
    EXPECT_EQ(hand->result().outcome, c.outcome);
    EXPECT_EQ(shoe.handsDealt(), 1u);

    // The dealing order takes the cards off the shoe exactly as given, each with its side and place.
    const auto order = hand->dealingOrder();
    ASSERT_EQ(order.size(), c.player.size() + c.banker.size());
    std::size_t playerSeen = 0;
    std::size_t bankerSeen = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].card.code(), c.dealt[i]) << i;
        std::size_t& seen = order[i].side == UserType::PLAYER ? playerSeen : bankerSeen;
        EXPECT_EQ(order[i].index, seen++) << i;
    }
    EXPECT_EQ(order[0].side, UserType::PLAYER);
    EXPECT_EQ(order[1].side, UserType::BANKER);
    EXPECT_EQ(order[2].side, UserType::PLAYER);
    EXPECT_EQ(order[3].side, UserType::BANKER);
}

INSTANTIATE_TEST_SUITE_P(Hand, DealHandCases, ::testing::ValuesIn(handCases),
    [](const ::testing::TestParamInfo<HandCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Hand, RefusesToStartWithoutCardsForAWholeHand)
{
    // Burn card ace, one burned, then five cards: one short of what a hand may need.
    auto shoe = Shoe::fromOrder({ card("AS"), card("KS"), card("2S"), card("3S"), card("4S"), card("5S"), card("6S") }, {}, 0);
    ASSERT_TRUE(shoe.has_value());
    EXPECT_FALSE(dealHand(*shoe).has_value());
    EXPECT_EQ(shoe->remaining(), 5u);
    EXPECT_EQ(shoe->handsDealt(), 0u);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(shoe->draw().has_value());
    EXPECT_FALSE(shoe->draw().has_value());
}

} // namespace
} // namespace punto::table
